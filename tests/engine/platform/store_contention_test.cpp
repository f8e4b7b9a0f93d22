// The store beside other connections: a lock held by another program, merging writes, a lock
// file that is never let go, a disk too full to start on, and how faults are reported.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "engine/core/task_worker.h"
#include "engine/platform/preference_store.h"
#include "platform_test_support.h"

namespace engine {
namespace {

using testing::StderrCapture;
using testing::TempFolder;

// Another program's connection holding the store's write lock until release().
class HeldWriteLock {
public:
    explicit HeldWriteLock(const std::filesystem::path& file) {
        sqlite3_open_v2(file.c_str(), &connection_, SQLITE_OPEN_READWRITE, nullptr);
        EXPECT_EQ(sqlite3_exec(connection_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~HeldWriteLock() {
        release();
        sqlite3_close(connection_);
    }
    void release() {
        if (sqlite3_get_autocommit(connection_) == 0) sqlite3_exec(connection_, "COMMIT", nullptr, nullptr, nullptr);
    }

private:
    sqlite3* connection_ = nullptr;
};

// Adds to an int, as the game banks gems.
std::function<StoredValue(const StoredValue&)> adding(int amount) {
    return [amount](const StoredValue& stored) -> StoredValue { return std::int64_t{storedInt(stored).value_or(0) + amount}; };
}

bool waitFor(const std::function<bool()>& done) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < giveUp) {
        handOverInlineTasks();  // where the writes are done without threads, as a frame would
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}

TEST(StoreContention, AWriteDuringAnotherProgramsLockIsQueuedReadBackAndLaterSaved) {
    TempFolder folder;
    {
        PreferenceStore store(folder.path());
        ASSERT_TRUE(store.setInt("EarnedGems", 10));
        HeldWriteLock other(store.file());
        // Neither waits for the lock: both are queued and read back as if written.
        EXPECT_TRUE(store.setInt("ControlType", 1));
        EXPECT_EQ(store.update("EarnedGems", adding(5)), StoredValue{std::int64_t{15}});
        EXPECT_EQ(store.pendingWrites(), 2u);
        EXPECT_EQ(store.getInt("ControlType", -1), 1);
        EXPECT_TRUE(store.hasKey("ControlType"));
        EXPECT_EQ(store.getInt("EarnedGems", -1), 15);
        // A later write queues behind them, so the order of writes holds.
        EXPECT_TRUE(store.setInt("ControlType", 2));
        EXPECT_EQ(store.getInt("ControlType", -1), 2);
        other.release();
        ASSERT_TRUE(waitFor([&] { return store.pendingWrites() == 0; }));
        EXPECT_EQ(store.getInt("EarnedGems", -1), 15);  // counted once, not twice
    }
    PreferenceStore reopened(folder.path());
    EXPECT_EQ(reopened.getInt("ControlType", -1), 2);
    EXPECT_EQ(reopened.getInt("EarnedGems", -1), 15);
}

TEST(StoreContention, ClosingFinishesQueuedWritesOnceTheLockIsFree) {
    TempFolder folder;
    {
        std::unique_ptr<HeldWriteLock> other;
        PreferenceStore store(folder.path());
        other = std::make_unique<HeldWriteLock>(store.file());
        ASSERT_TRUE(store.setFloat("BestScore", 12.5f));
        ASSERT_EQ(store.pendingWrites(), 1u);
        std::thread letGo([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            other.reset();
        });
        letGo.detach();
    }  // the store waits for the lock here rather than dropping the write
    PreferenceStore reopened(folder.path());
    EXPECT_EQ(reopened.getFloat("BestScore", -1.0f), 12.5f);
}

TEST(StoreContention, UpdatesOfTwoStoresMergeInsteadOfOverwriting) {
    TempFolder folder;
    PreferenceStore first(folder.path());
    PreferenceStore second(folder.path());
    constexpr int kRounds = 200;
    std::thread other([&] {
        for (int i = 0; i < kRounds; ++i) second.update("EarnedGems", adding(1));
    });
    for (int i = 0; i < kRounds; ++i) first.update("EarnedGems", adding(2));
    other.join();
    ASSERT_TRUE(waitFor([&] { return first.pendingWrites() == 0 && second.pendingWrites() == 0; }));
    EXPECT_EQ(first.getInt("EarnedGems", -1), 3 * kRounds);
}

TEST(StoreContention, AHeldLockFileStopsTheOpenAfterABoundedWaitNamingTheFile) {
    TempFolder folder;
    const std::filesystem::path lockFile = folder.path() / "prefs.sqlite.lock";
    const int held = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    try {
        PreferenceStore store(folder.path(), std::chrono::milliseconds(100));
        ADD_FAILURE() << "opened despite the held lock";
    } catch (const PreferenceStoreError& error) {
        EXPECT_NE(std::string(error.what()).find(lockFile.string()), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("held"), std::string::npos) << error.what();
    }
    ::close(held);
    PreferenceStore store(folder.path(), std::chrono::milliseconds(100));
    EXPECT_TRUE(store.setInt("Opened", 1));
}

// In a child process: the file size limit stands in for a full disk there only.
[[noreturn]] void openOnAFullDisk(const std::filesystem::path& folder) {
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    bool threw = false;
    try {
        PreferenceStore store(folder);
    } catch (const PreferenceStoreError&) {
        threw = true;
    }
    std::error_code ignored;
    const bool left = std::filesystem::exists(folder / "prefs.sqlite", ignored);
    std::_Exit(threw && !left ? 0 : 1);
}

TEST(StoreContention, ADiskTooFullToStartOnLeavesNoEmptyStore) {
    TempFolder folder;
    EXPECT_EXIT(openOnAFullDisk(folder.path()), ::testing::ExitedWithCode(0), "");
}

// In a child process: the disk "fills up" once the store is open; five writes fail alike.
[[noreturn]] void writeOntoAFullDisk(const std::filesystem::path& folder) {
    StderrCapture capture;
    bool asExpected = true;
    {
        PreferenceStore store(folder);
        asExpected = store.setInt("Before", 1);
        ::signal(SIGXFSZ, SIG_IGN);
        // The log grows with each write; it may not grow past its size now.
        const std::uintmax_t logSize = std::filesystem::file_size(folder / "prefs.sqlite-wal");
        rlimit limit{logSize, logSize};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        for (int i = 0; i < 5; ++i) asExpected = !store.setInt("Full", i) && asExpected;
        asExpected = store.failedWrites() == 5 && asExpected;
    }
    const std::string text = capture.text();
    const bool oneLineThenCount = std::count(text.begin(), text.end(), '\n') == 2 &&
                                  text.find("cannot write \"Full\"") != std::string::npos &&
                                  text.find("4 more writes failed") != std::string::npos;
    std::fputs(text.c_str(), stderr);
    std::_Exit(asExpected && oneLineThenCount ? 0 : 1);
}

TEST(StoreContention, OneFaultGivesOneLineAndThenACount) {
    TempFolder folder;
    EXPECT_EXIT(writeOntoAFullDisk(folder.path()), ::testing::ExitedWithCode(0), "");
}

TEST(StoreContention, AnUnsavedStoreKeepsValuesForTheSession) {
    std::unique_ptr<PreferenceStore> store = PreferenceStore::unsaved();
    EXPECT_FALSE(store->saving());
    EXPECT_TRUE(store->setInt("EarnedGems", 3));
    EXPECT_EQ(store->update("EarnedGems", adding(4)), StoredValue{std::int64_t{7}});
    EXPECT_EQ(store->getInt("EarnedGems", -1), 7);
    EXPECT_TRUE(store->file().empty());
}

}  // namespace
}  // namespace engine
