#pragma once

#include <filesystem>

namespace engine::store {

// Holds an exclusive lock on "<store file>.lock" while a store is being opened, checked and,
// if damaged, moved aside, so that two programs starting at once never move away the fresh
// store the other has just made. Throws PreferenceStoreError when the lock file cannot be made.
class StoreOpenLock {
public:
    explicit StoreOpenLock(const std::filesystem::path& storeFile);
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

}  // namespace engine::store
