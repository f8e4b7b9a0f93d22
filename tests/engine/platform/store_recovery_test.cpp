/*
 * Spoils a store file in several ways, opens a PreferenceStore on its folder and checks what ends
 * up on disk and on stderr. The parameterised test takes a damage case, lets its function write
 * the bad file, adds a leftover log, and then constructs the store, which does the whole recovery
 * in its constructor. For that reason both the damaged bytes and the stderr capture have to be in
 * place before the store is built. Two plain tests cover a repeated recovery and an empty file.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>

#include "engine/platform/preference_store.h"
#include "platform_test_support.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::StderrCapture;
using testing::TempFolder;

fs::path storeFile(const TempFolder& folder) {
    return folder.path() / PreferenceStore::kFileName;
}

// The result is a valid SQLite file, so only its unfamiliar table can show that it is not a store.
void makeForeignDatabase(const fs::path& file) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE scores(name TEXT, points INTEGER);"
                           "INSERT INTO scores VALUES('ann', 3);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

// A real store with enough keys to span several pages, then garbage over an inner page.
void makeStoreWithDamagedPage(const fs::path& file) {
    {
        PreferenceStore store(file.parent_path());
        for (int i = 0; i < 400; ++i) {
            store.setString("key-" + std::to_string(i), std::string(64, 'v'));
        }
    }  // closing folds the log into the file
    std::string bytes = testing::readBytes(file);
    // Guards the fill below, which covers bytes 4196 to 8191. That leaves SQLite's 100-byte header
    // at the start of the file intact, so the damage lies deeper than a header check reaches.
    ASSERT_GE(bytes.size(), 3u * 4096u);
    std::fill(bytes.begin() + 4096 + 100, bytes.begin() + 2 * 4096, '\x5a');
    testing::writeBytes(file, bytes);
}

// The name becomes part of the test name, so GoogleTest accepts only letters, digits and
// underscores in it.
struct DamageCase {
    const char* name;
    std::function<void(const fs::path&)> make;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const DamageCase& damage, std::ostream* out) {
    *out << damage.name;
}

class DamagedStore : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedStore, IsKeptAsideAndAFreshStoreStarts) {
    TempFolder folder;
    const fs::path file = storeFile(folder);
    // A fatal assertion inside the maker returns from the maker only; this wrapper ends the test
    // as well.
    ASSERT_NO_FATAL_FAILURE(GetParam().make(file));
    // The += works on a temporary copy and adds no separator, which gives the name SQLite uses for
    // a database's write-ahead log.
    testing::writeBytes(fs::path(file) += "-wal", "stale log");
    const std::string damagedBytes = testing::readBytes(file);

    StderrCapture capture;
    PreferenceStore store(folder.path());
    const std::string errors = capture.text();

    // Exactly one line, naming the file.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_EQ(errors.back(), '\n');
    EXPECT_NE(errors.find(file.string()), std::string::npos) << errors;

    // The fresh store works and does not carry the old content.
    EXPECT_FALSE(store.hasKey("key-1"));
    EXPECT_TRUE(store.setInt("EarnedGems", 9));
    EXPECT_EQ(store.getInt("EarnedGems", 0), 9);

    // The damaged file is kept byte for byte, its log beside it under the matching name.
    int keptFiles = 0;
    for (const auto& entry : fs::directory_iterator(folder.path())) {
        const std::string name = entry.path().filename().string();
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        if (name.rfind("prefs.sqlite.damaged-", 0) != 0) {
            continue;
        }
        const auto endsWith = [&](const std::string& suffix) {
            return name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
        };
        if (endsWith("-shm")) {
            continue;  // SQLite's shared-memory index, rebuilt from the others
        }
        ++keptFiles;
        if (endsWith("-wal")) {
            EXPECT_EQ(testing::readBytes(entry.path()), "stale log");
        } else {
            // Comparing inside EXPECT_TRUE keeps a failure from printing thousands of raw bytes.
            EXPECT_TRUE(testing::readBytes(entry.path()) == damagedBytes) << name << " was changed";
            EXPECT_NE(errors.find(name), std::string::npos) << errors;
        }
    }
    // The two are the database and its log. A log left behind under the old name would make this
    // 1.
    EXPECT_EQ(keptFiles, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedStore,
    ::testing::Values(DamageCase{"Garbage", [](const fs::path& f) { testing::writeBytes(f, std::string(5000, '#')); }},
                      DamageCase{"ForeignDatabase", makeForeignDatabase},
                      DamageCase{"DamagedPage", makeStoreWithDamagedPage}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StoreRecovery, SecondRecoveryKeepsTheFirstKeptFile) {
    TempFolder folder;
    const fs::path file = storeFile(folder);
    for (const std::string content : {"first garbage", "second garbage"}) {
        // The two contents differ from the first byte: 4096 times 'f', then 4096 times 's'. The
        // store of each pass closes at the end of the loop body, so the second pass overwrites the
        // fresh store that the first recovery made.
        testing::writeBytes(file, std::string(4096, content[0]) + content);
        StderrCapture capture;
        PreferenceStore store(folder.path());
    }
    int keptFiles = 0;
    for (const std::string& name : testing::entryNames(folder.path())) {
        const bool keptStore = name.rfind("prefs.sqlite.damaged-", 0) == 0 && name.find("-shm") == std::string::npos;
        keptFiles += keptStore ? 1 : 0;
    }
    // One file per pass; a second recovery that reused the first name would leave just one.
    EXPECT_EQ(keptFiles, 2);
}

// SQLite treats a zero-length file as a new, empty database, so recovery must not report it or
// move it aside.
TEST(StoreRecovery, EmptyFileIsAFreshStoreNotDamage) {
    TempFolder folder;
    testing::writeBytes(storeFile(folder), "");
    StderrCapture capture;
    {
        PreferenceStore store(folder.path());
        EXPECT_TRUE(store.setInt("ControlType", 1));
    }
    // Read after the inner store has closed, so the silence covers opening, writing and closing.
    // The second store then has to find the value on disk.
    EXPECT_EQ(capture.text(), "");
    PreferenceStore store(folder.path());
    EXPECT_EQ(store.getInt("ControlType", 0), 1);
}

}  // namespace
}  // namespace engine
