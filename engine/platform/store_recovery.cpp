/*
 * File work around opening a store: a lock held between programs, the setting aside of a damaged
 * store, and the removal of an empty one. SQLite's companion files belong to the main file by name
 * alone, so the moving and removing code treats them as one set with it. StoreOpenLock holds its
 * lock for as long as the object lives, on a separate file that stays put when the store is
 * renamed.
 */
#include "engine/platform/store_recovery.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <string>
#include <system_error>
#include <thread>

#include "engine/platform/store_error.h"

namespace engine::store {

namespace fs = std::filesystem;

namespace {

// SQLite keeps these beside the main file under the main file's name plus the suffix.
constexpr std::array<const char*, 3> kCompanionSuffixes = {"-wal", "-shm", "-journal"};

// Appends to the name itself, where operator/ would start a new path component.
fs::path withSuffix(const fs::path& file, const std::string& suffix) {
    fs::path result = file;
    result += suffix;
    return result;
}

}  // namespace

std::string utcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

namespace {

bool anyExists(const fs::path& file) {
    std::error_code ignored;
    // symlink_status looks at the link itself, so a link whose target is gone still counts as
    // existing.
    if (fs::exists(fs::symlink_status(file, ignored))) {
        return true;
    }
    for (const char* suffix : kCompanionSuffixes) {
        if (fs::exists(fs::symlink_status(withSuffix(file, suffix), ignored))) {
            return true;
        }
    }
    return false;
}

// Tries the stamped name, then the same with "-2", "-3" and so on. A name is free only if its
// companion names are too, since a rename would replace a file already there.
fs::path freeDamagedName(const fs::path& storeFile) {
    const std::string base = storeFile.string() + ".damaged-" + utcStamp();
    fs::path candidate = base;
    for (int attempt = 2; anyExists(candidate); ++attempt) {
        candidate = base + "-" + std::to_string(attempt);
    }
    return candidate;
}

void renameIfPresent(const fs::path& from, const fs::path& to) {
    std::error_code error;
    if (!fs::exists(fs::symlink_status(from, error))) {
        return;
    }
    fs::rename(from, to, error);
    if (error) {
        throw PreferenceStoreError("cannot move the damaged store file " + from.string() + " to " + to.string() + ": " +
                                   error.message());
    }
}

}  // namespace

StoreOpenLock::StoreOpenLock(const fs::path& storeFile, std::chrono::milliseconds wait)
    : descriptor_(::open(withSuffix(storeFile, ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
    const fs::path lockFile = withSuffix(storeFile, ".lock");
    if (descriptor_ < 0) {
        throw PreferenceStoreError("cannot open the store lock file " + lockFile.string() + ": " + std::strerror(errno));
    }
    // Polled rather than waited for, so that a program that never lets go cannot hold the
    // start-up forever.
    constexpr auto kPollPause = std::chrono::milliseconds(10);
    const auto giveUpAt = std::chrono::steady_clock::now() + wait;
    // The lock is tried before the clock is read, so even a wait of zero gets one attempt.
    while (::flock(descriptor_, LOCK_EX | LOCK_NB) != 0) {
        // Saved at once, because later calls such as close() may change errno. The descriptor is
        // closed by hand below, since no destructor runs when a constructor throws.
        const int error = errno;
        if (error == EINTR) continue;
        if (error == EWOULDBLOCK && std::chrono::steady_clock::now() < giveUpAt) {
            std::this_thread::sleep_for(kPollPause);
            continue;
        }
        ::close(descriptor_);
        if (error == EWOULDBLOCK) {
            throw PreferenceStoreError("the store lock file " + lockFile.string() +
                                       " is held by another program (waited " +
                                       std::to_string(std::chrono::duration_cast<std::chrono::seconds>(wait).count()) +
                                       " s)");
        }
        throw PreferenceStoreError("cannot lock the store lock file " + lockFile.string() + ": " + std::strerror(error));
    }
}

// The lock file stays on disk: were it removed, one program could hold the old file while another
// locked a new one of the same name.
StoreOpenLock::~StoreOpenLock() {
    ::flock(descriptor_, LOCK_UN);
    ::close(descriptor_);
}

fs::path moveDamagedStoreAside(const fs::path& storeFile) {
    const fs::path target = freeDamagedName(storeFile);
    // Companions first: a log left under the old name would be replayed into the fresh store.
    for (const char* suffix : kCompanionSuffixes) {
        renameIfPresent(withSuffix(storeFile, suffix), withSuffix(target, suffix));
    }
    // A companion that cannot be moved throws before this point, which leaves the main file under
    // its own name.
    renameIfPresent(storeFile, target);
    return target;
}

void removeEmptyStore(const fs::path& storeFile) {
    std::error_code error;
    const auto size = fs::file_size(storeFile, error);
    // A missing main file sets the error and returns here too, leaving any companions untouched.
    if (error || size != 0) return;
    fs::remove(storeFile, error);
    // An empty main file means nothing was ever committed: its companions hold nothing either.
    for (const char* suffix : kCompanionSuffixes) fs::remove(withSuffix(storeFile, suffix), error);
}

}  // namespace engine::store
