// Another program holding the store's lock for long: while the game runs, past its end, and from
// before it starts. Banked gems reach the store once the lock goes, or at the next start.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/platform/preference_store.h"
#include "platform_test_support.h"

namespace engine {
namespace {

using testing::StderrCapture;
using testing::TempFolder;
using testing::waitFor;

// The sqlite3 shell's "BEGIN EXCLUSIVE", optionally in exclusive locking mode (which keeps even
// readers out), held until release().
class ExclusiveLock {
public:
    ExclusiveLock(const std::filesystem::path& file, bool lockingModeExclusive)
        : connection_(store::openConnection(file, SQLITE_OPEN_READWRITE, 1000)) {
        if (lockingModeExclusive) store::execute(connection_.get(), "PRAGMA locking_mode = EXCLUSIVE");
        store::execute(connection_.get(), "BEGIN EXCLUSIVE");
        // A write makes the lock exclusive in write-ahead-log mode too.
        store::execute(connection_.get(), "INSERT OR REPLACE INTO prefs(key, value) VALUES('Other', 1)");
    }
    void release() { connection_.reset(); }

private:
    store::Connection connection_;
};

void bank(PreferenceStore& store) {
    for (int gems : {5, 7, 28}) store.update("EarnedGems", StoreMerge::add(gems, 0, 1e9));
    store.update("BestScore", StoreMerge::keepLarger(12.5, 0, 1e9));
    store.setString("Skin", std::string("SKIN_\0glass", 11));
}

void expectBanked(const PreferenceStore& store) {
    EXPECT_EQ(store.get("EarnedGems"), StoredValue{std::int64_t{40}});
    EXPECT_EQ(store.get("BestScore"), StoredValue{12.5});
    EXPECT_EQ(store.get("Skin"), StoredValue{std::string("SKIN_\0glass", 11)});
}

std::size_t keptFiles(const std::filesystem::path& folder) {
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        count += entry.path().filename().string().find(".kept-") != std::string::npos;
    return count;
}

TEST(LockedStore, GemsBankedUnderAnotherProgramsLockAreSavedOnceItGoes) {
    TempFolder folder;
    PreferenceStore store(folder.path());
    store.setInt("EarnedGems", 3);
    ExclusiveLock lock(store.file(), false);
    bank(store);
    EXPECT_EQ(store.get("EarnedGems"), StoredValue{std::int64_t{43}}) << "read back at once";
    lock.release();
    ASSERT_TRUE(waitFor([&] { return store.pendingWrites() == 0; }));
    PreferenceStore other(folder.path());
    EXPECT_EQ(other.get("EarnedGems"), StoredValue{std::int64_t{43}});
}

TEST(LockedStore, WritesStillLockedAtTheEndAreAddedOnceByTheNextStart) {
    TempFolder folder;
    std::filesystem::path file;
    {
        StderrCapture capture;
        std::unique_ptr<ExclusiveLock> lock;
        {
            PreferenceStore store(folder.path());
            file = store.file();
            lock = std::make_unique<ExclusiveLock>(file, false);
            bank(store);
        }  // gives up on the lock after a few seconds
        lock->release();
        const std::string text = capture.text();
        EXPECT_NE(text.find("5 writes could not be saved"), std::string::npos) << text;
        EXPECT_NE(text.find("the next start adds them"), std::string::npos) << text;
    }
    EXPECT_EQ(keptFiles(folder.path()), 1u);
    std::filesystem::path keptFile;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        if (entry.path().filename().string().find(".kept-") != std::string::npos) keptFile = entry.path();
    const std::filesystem::path copy = folder.path() / "kept-copy";
    std::filesystem::copy_file(keptFile, copy);
    {
        PreferenceStore next(folder.path());
        expectBanked(next);
    }
    EXPECT_EQ(keptFiles(folder.path()), 0u);
    // As if the program had ended after adding the writes but before the file went.
    std::filesystem::rename(copy, keptFile);
    {
        PreferenceStore again(folder.path());
        expectBanked(again);
    }
    EXPECT_EQ(keptFiles(folder.path()), 0u);
}

TEST(LockedStore, AStoreLockedAtStartIsWrittenOnceTheLockGoes) {
    TempFolder folder;
    { PreferenceStore(folder.path()).setInt("EarnedGems", 0); }
    ExclusiveLock lock(folder.path() / PreferenceStore::kFileName, true);
    std::unique_ptr<PreferenceStore> waiting = PreferenceStore::waitingForLock(folder.path());
    EXPECT_TRUE(waiting->saving());
    bank(*waiting);
    expectBanked(*waiting);
    EXPECT_TRUE(waiting->waitingForFile());
    EXPECT_EQ(waiting->transact([](StoreTransaction&) { return true; }).outcome, TransactionOutcome::Busy);
    lock.release();
    ASSERT_TRUE(waitFor([&] { return waiting->pendingWrites() == 0; }));
    EXPECT_FALSE(waiting->waitingForFile());
    waiting.reset();
    PreferenceStore reopened(folder.path());
    expectBanked(reopened);
    EXPECT_EQ(keptFiles(folder.path()), 0u);
}

}  // namespace
}  // namespace engine
