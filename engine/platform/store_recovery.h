#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace engine::store {

// Holds an exclusive lock on "<store file>.lock" while a store is being opened, checked and,
// if damaged, moved aside, so that two programs starting at once never move away the fresh
// store the other has just made. Throws PreferenceStoreError when the lock file cannot be made,
// or is still held by another program after `wait`.
// How long opening waits for another program that is opening or repairing the same store.
inline constexpr auto kOpenLockWait = std::chrono::seconds(5);

class StoreOpenLock {
public:
    StoreOpenLock(const std::filesystem::path& storeFile, std::chrono::milliseconds wait);
    ~StoreOpenLock();
    StoreOpenLock(const StoreOpenLock&) = delete;
    StoreOpenLock& operator=(const StoreOpenLock&) = delete;

private:
    int descriptor_;
};

// Renames a store file that cannot be read, with its -wal, -shm and -journal companions, to
// "<file>.damaged-<UTC time>" (plus "-2", "-3", ... if taken) and returns the new name of the
// main file. Nothing is deleted. Throws PreferenceStoreError when a rename fails.
std::filesystem::path moveDamagedStoreAside(const std::filesystem::path& storeFile);

// The time now as "20270103T004512Z", for names of files kept beside the store.
std::string utcStamp();

// Removes a store file that an open which failed at once (a full disk) left empty, with its
// companions; a file holding anything is kept. Only for a file that did not exist before.
void removeEmptyStore(const std::filesystem::path& storeFile);

}  // namespace engine::store
