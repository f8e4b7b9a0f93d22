/*
 * Runs the key-value store against real files in scratch folders: typed writes and reads,
 * conversion between numbers and text, keys holding SQL, two stores open at once, the folding of
 * the write log, and a folder that is absent. To show that values reach the disk, several tests
 * write through a store in an inner scope and read through another one opened after the first is
 * destroyed. The TempFolder is declared before the stores, so they close before it is removed.
 */
#include "engine/platform/preference_store.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <thread>

#include "engine/core/task_worker.h"

#include "platform_test_support.h"

namespace engine {
namespace {

using testing::TempFolder;

TEST(PreferenceStore, ValuesOfEveryTypeSurviveReopening) {
    TempFolder folder;
    // The explicit length keeps the bytes after the NUL; built from the literal alone, the string
    // would end at "a".
    const std::string withNul("a\0b", 3);
    {
        PreferenceStore store(folder.path());
        EXPECT_TRUE(store.setInt("EarnedGems", 1234));
        EXPECT_TRUE(store.setInt("Lowest", INT_MIN));
        EXPECT_TRUE(store.setInt("Highest", INT_MAX));
        EXPECT_TRUE(store.setFloat("BestScore", 98.25f));
        // The smallest positive float, a denormal: it comes back equal only if nothing on the way
        // rounds it or flushes it to zero.
        EXPECT_TRUE(store.setFloat("Tiny", std::numeric_limits<float>::denorm_min()));
        EXPECT_TRUE(store.setFloat("Infinite", -std::numeric_limits<float>::infinity()));
        EXPECT_TRUE(store.setString("SelectedSkin", "SKIN_fire"));
        EXPECT_TRUE(store.setString("Empty", ""));
        EXPECT_TRUE(store.setString("Unicode", "\xc3\xa9t\xc3\xa9 \xe2\x9c\x93"));
        EXPECT_TRUE(store.setString("WithNul", withNul));
        EXPECT_TRUE(store.setInt("Rewritten", 1));
        EXPECT_TRUE(store.setInt("Rewritten", 2));
    }
    PreferenceStore store(folder.path());
    // The defaults differ from the values stored, so a lost key shows up as a mismatch.
    EXPECT_EQ(store.getInt("EarnedGems", 0), 1234);
    EXPECT_EQ(store.getInt("Lowest", 0), INT_MIN);
    EXPECT_EQ(store.getInt("Highest", 0), INT_MAX);
    EXPECT_EQ(store.getFloat("BestScore", 0), 98.25f);
    EXPECT_EQ(store.getFloat("Tiny", 0), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(store.getFloat("Infinite", 0), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(store.getString("SelectedSkin", "x"), "SKIN_fire");
    EXPECT_EQ(store.getString("Empty", "x"), "");
    EXPECT_EQ(store.getString("Unicode", "x"), "\xc3\xa9t\xc3\xa9 \xe2\x9c\x93");
    EXPECT_EQ(store.getString("WithNul", "x"), withNul);
    EXPECT_EQ(store.getInt("Rewritten", 0), 2);
}

TEST(PreferenceStore, NumbersReadAsNumbersWhateverKindTheyWereStoredAs) {
    TempFolder folder;
    PreferenceStore store(folder.path());
    ASSERT_TRUE(store.setInt("Int", 7));
    ASSERT_TRUE(store.setFloat("Float", 2.75f));
    ASSERT_TRUE(store.setFloat("WholeFloat", 3.0f));  // stays a float, not an int
    ASSERT_TRUE(store.setString("Text", "12"));       // digits stay text
    ASSERT_TRUE(store.setString("SpacedText", " 2.5 "));
    ASSERT_TRUE(store.setString("Word", "twelve"));
    // Beyond the range of a double (about 1.8e308), so it reads as no number at all and both
    // numeric getters give their defaults.
    ASSERT_TRUE(store.setString("HugeText", "1e400"));
    // Above INT_MAX (2147483647): getFloat returns it, while getInt gives the default instead of a
    // wrapped or clamped number.
    ASSERT_TRUE(store.setFloat("HugeFloat", 3e9f));
    ASSERT_TRUE(store.setFloat("NaN", std::nanf("")));

    // One row holds the expected answers of hasKey, getInt, getFloat and getString for a key. As
    // an int, 2.75 gives 3 but the text " 2.5 " gives 2, which fits rounding to the nearest with
    // halves going to the even number, not truncation. Text converts to numbers, but numbers never
    // convert to text, so getString on "Int" gives the default. Keys are case-sensitive: "int" is
    // absent although "Int" is stored.
    struct Case {
        const char* key;
        bool present;
        int asInt;
        float asFloat;
        const char* asText;
    };
    // -1, -2.5 and "dflt" are the defaults passed below.
    const Case cases[] = {
        {"Never", false, -1, -2.5f, "dflt"},    {"Int", true, 7, 7.0f, "dflt"},
        {"Float", true, 3, 2.75f, "dflt"},      {"WholeFloat", true, 3, 3.0f, "dflt"},
        {"Text", true, 12, 12.0f, "12"},        {"SpacedText", true, 2, 2.5f, " 2.5 "},
        {"Word", true, -1, -2.5f, "twelve"},    {"HugeText", true, -1, -2.5f, "1e400"},
        {"HugeFloat", true, -1, 3e9f, "dflt"},  {"NaN", true, -1, -2.5f, "dflt"},
        {"int", false, -1, -2.5f, "dflt"},      {"", false, -1, -2.5f, "dflt"},
    };
    for (const Case& c : cases) {
        // Names the key in a failure, since the checks below share their lines between all rows.
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store.hasKey(c.key), c.present);
        EXPECT_EQ(store.getInt(c.key, -1), c.asInt);
        EXPECT_EQ(store.getFloat(c.key, -2.5f), c.asFloat);
        EXPECT_EQ(store.getString(c.key, "dflt"), c.asText);
    }
    // The kind written is kept as written.
    EXPECT_TRUE(std::holds_alternative<double>(store.get("WholeFloat")));
    EXPECT_TRUE(std::holds_alternative<std::string>(store.get("Text")));

    // A later write of another type replaces the type too.
    ASSERT_TRUE(store.setString("Int", "seven"));
    // The default comes back because "seven" is no number; a 7 here would mean the old value
    // outlived the write.
    EXPECT_EQ(store.getInt("Int", -1), -1);
    EXPECT_EQ(store.getString("Int", ""), "seven");
}

TEST(PreferenceStore, KeysAreDataNotQueryText) {
    TempFolder folder;
    // Pasted into a statement, the quote would end the literal and the rest would drop the table.
    // It has to work as an ordinary key and as an ordinary value.
    const std::string hostile = "x'); DROP TABLE prefs; --";
    {
        PreferenceStore store(folder.path());
        ASSERT_TRUE(store.setInt(hostile, 5));
        ASSERT_TRUE(store.setString("Other", hostile));
        EXPECT_FALSE(store.hasKey("x"));
    }
    PreferenceStore store(folder.path());
    EXPECT_EQ(store.getInt(hostile, 0), 5);
    EXPECT_EQ(store.getString("Other", ""), hostile);
}

TEST(PreferenceStore, TwoStoresOnOneFolderSeeEachOthersWrites) {
    TempFolder folder;
    constexpr int kRounds = 200;
    {
        PreferenceStore first(folder.path());
        PreferenceStore second(folder.path());
        // Round i writes 2i through one store and 2i + 1 through the other, each read back by the
        // opposite store. The value changes at every write, so a stale cached read fails at once.
        // Round 199 leaves 399, which is 2 * kRounds - 1. The keys numbered by round show that
        // neither store loses the other's entries.
        for (int i = 0; i < kRounds; ++i) {
            ASSERT_TRUE(first.setInt("Shared", 2 * i));
            ASSERT_EQ(second.getInt("Shared", -1), 2 * i);
            ASSERT_TRUE(second.setInt("Shared", 2 * i + 1));
            ASSERT_EQ(first.getInt("Shared", -1), 2 * i + 1);
            ASSERT_TRUE(first.setString("first-" + std::to_string(i), "a"));
            ASSERT_TRUE(second.setFloat("second-" + std::to_string(i), static_cast<float>(i)));
        }
    }
    PreferenceStore store(folder.path());
    EXPECT_EQ(store.getInt("Shared", -1), 2 * kRounds - 1);
    for (int i = 0; i < kRounds; ++i) {
        EXPECT_EQ(store.getString("first-" + std::to_string(i), ""), "a");
        EXPECT_EQ(store.getFloat("second-" + std::to_string(i), -1), static_cast<float>(i));
    }
}

TEST(PreferenceStore, LogIsFoldedIntoTheFileInTheBackground) {
    TempFolder folder;
    PreferenceStore store(folder.path());
    // Measures the main file only, so writes still waiting in the log don't count as growth.
    const auto fileSize = [&] { return std::filesystem::file_size(store.file()); };
    const auto sizeBefore = fileSize();
    // Each write adds at least one page to the log: enough to pass the checkpoint threshold.
    for (int i = 0; i < 1500; ++i) {
        ASSERT_TRUE(store.setInt("key-" + std::to_string(i), i));
    }
    // The checkpoint runs on its own worker; wait for it with a generous limit.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The loop also ends when time runs out, so the count is checked again after it.
    while (store.backgroundCheckpoints() == 0 && std::chrono::steady_clock::now() < giveUp) {
        handOverInlineTasks();  // where it runs without threads, as a frame would
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GE(store.backgroundCheckpoints(), 1u);
    EXPECT_GT(fileSize(), sizeBefore);  // the pages reached the main file
    EXPECT_EQ(store.getInt("key-1499", -1), 1499);
}

TEST(PreferenceStore, MissingFolderIsAnErrorNotARecovery) {
    TempFolder folder;
    EXPECT_THROW(PreferenceStore(folder.path() / "absent"), PreferenceStoreError);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "absent"));
}

}  // namespace
}  // namespace engine
