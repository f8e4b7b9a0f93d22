// Progress under odd stored values and under two instances sharing one data folder.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <functional>
#include <limits>

#include "core_world.h"
#include "game/core/game_manager.h"
#include "game/core/run_state.h"
#include "game/core/stored_number.h"
#include "game/ui/number_format.h"

using game::GameManager;

namespace {

// Numbers are accepted across kinds: text, even with spaces around it, an int for the score, a
// whole float for the gems. Infinite, negative, oversized or wordy values count as 0; 1e12 gems,
// for one, would not fit an int.
TEST(StoredValues, OddBestScoresAndBalancesAreReadSensibly) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        std::function<void(engine::PreferenceStore&)> write;
        float best;
        int gems;
    };
    const Case cases[] = {
        {"text numbers", [](auto& s) { s.setString("BestScore", "100"); s.setString("EarnedGems", " 42 "); }, 100.0f, 42},
        {"other kinds", [](auto& s) { s.setInt("BestScore", 12); s.setFloat("EarnedGems", 7.0f); }, 12.0f, 7},
        {"infinite", [inf](auto& s) { s.setFloat("BestScore", inf); s.setFloat("EarnedGems", -inf); }, 0.0f, 0},
        {"huge", [](auto& s) { s.setFloat("BestScore", 1e20f); s.setFloat("EarnedGems", 1e12f); }, 0.0f, 0},
        {"negative", [](auto& s) { s.setFloat("BestScore", -5.0f); s.setInt("EarnedGems", -3); }, 0.0f, 0},
        {"words", [](auto& s) { s.setString("BestScore", "far"); s.setString("EarnedGems", "many"); }, 0.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        coretest::World world;
        // Written before the scene loads, because the checks right after the load expect the
        // manager to hold these values already.
        c.write(*world.store);
        world.loadMeadow();
        GameManager& gm = *game::RunState::of(*world.engine).main<game::GameManager>();
        EXPECT_EQ(gm.bestScore, c.best);
        EXPECT_EQ(gm.earnedGems, c.gems);
        // A new best and new gems can always be recorded over what was there.
        gm.score = 50.5f;
        gm.updateBestScore();
        gm.addGem(3);
        // A stored best of 100 stays above the new 50.5, while 12 or an unusable value gives way
        // to it. Gems add to the balance as it was read, so 42 becomes 45 and an unusable balance
        // becomes 3.
        EXPECT_EQ(world.store->getFloat("BestScore", -1.0f), std::max(c.best, 50.5f));
        EXPECT_EQ(world.store->getInt("EarnedGems", -1), c.gems + 3);
    }
}

// Two of the three reads meet the bad value, one as a float and one as an int, and each writes its
// own line, hence the count of 2. An absent key is normal and gives the default silently.
TEST(StoredValues, AnUnusableValueGetsOneLineNamingTheKey) {
    coretest::World world;
    world.store->setFloat("CalibrationY", -std::numeric_limits<float>::infinity());
    testing::internal::CaptureStderr();
    EXPECT_EQ(game::readStoredFloat(world.store, "CalibrationY", 0.5f, -16.0f, 16.0f), 0.5f);
    EXPECT_EQ(game::readStoredFloat(world.store, "Absent", 0.5f, -16.0f, 16.0f), 0.5f);
    EXPECT_EQ(game::readStoredInt(world.store, "CalibrationY", 1, 0, 4), 1);
    const std::string text = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;
    EXPECT_NE(text.find("\"CalibrationY\" holds -inf"), std::string::npos) << text;
    EXPECT_EQ(text.find("Absent"), std::string::npos) << text;
}

// Writes a blob as another program could; the game itself never writes one.
void writeBlob(const engine::PreferenceStore& store, const char* key) {
    // Opened without SQLITE_OPEN_CREATE, so the store must already have made its file. The literal
    // x'00ff10' is the 3 bytes that the expected messages speak of.
    engine::store::Connection other = engine::store::openConnection(store.file(), SQLITE_OPEN_READWRITE, 1000);
    const std::string sql = std::string("INSERT OR REPLACE INTO prefs(key, value) VALUES('") + key + "', x'00ff10')";
    engine::store::execute(other.get(), sql.c_str());
}

// Each read must return its default and also say what it found. Kinds are not treated alike: text
// may stand for a number, but a number such as 4 is refused where a text is wanted.
TEST(StoredValues, EveryKindOfOddValueGetsOneLineNamingTheKey) {
    struct Case {
        const char* name;
        std::function<void(engine::PreferenceStore&)> write;
        std::function<void(engine::PreferenceStore&)> read;
        const char* line;
    };
    // The range of 0 to 100 makes 9223372036854775807 fail by its size, although it is a
    // well-formed number that fits 64 bits.
    const auto readGems = [](auto& s) { EXPECT_EQ(game::readStoredInt(&s, "EarnedGems", 0, 0, 100), 0); };
    const auto readSkin = [](auto& s) { EXPECT_EQ(game::readStoredText(&s, "SelectedSkin", "SKIN_earth"), "SKIN_earth"); };
    const Case cases[] = {
        {"blob number", [](auto& s) { writeBlob(s, "EarnedGems"); }, readGems, "\"EarnedGems\" holds a blob of 3 bytes"},
        {"text number", [](auto& s) { s.setString("EarnedGems", "many"); }, readGems, "\"EarnedGems\" holds the text \"many\""},
        {"out of range", [](auto& s) { s.setString("EarnedGems", "9223372036854775807"); }, readGems,
         "\"EarnedGems\" holds the text \"9223372036854775807\", not a number from 0 to 100; using 0"},
        {"blob text", [](auto& s) { writeBlob(s, "SelectedSkin"); }, readSkin, "\"SelectedSkin\" holds a blob of 3 bytes"},
        {"number text", [](auto& s) { s.setInt("SelectedSkin", 4); }, readSkin, "\"SelectedSkin\" holds 4, not a text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        coretest::World world;
        c.write(*world.store);
        // Capture starts after the write and no scene is loaded, so the single line counted comes
        // from the read alone.
        testing::internal::CaptureStderr();
        c.read(*world.store);
        const std::string text = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
        EXPECT_NE(text.find(c.line), std::string::npos) << text;
    }
}

// The float nearest to 1e20 is 100000002004087734272, already too large for a 64-bit integer
// before any scaling. The largest float has 39 digits before the point, and with the point and two
// decimals that makes 42 characters.
TEST(StoredValues, HugeScoresFormatWithoutOverflow) {
    EXPECT_EQ(game::formatScaledNumber(1e20f, 100), "100000002004087734272.00");
    EXPECT_EQ(game::formatScaledNumber(-1e20f, 1), "-100000002004087734272");
    EXPECT_EQ(game::formatScaledNumber(std::numeric_limits<float>::max(), 100).size(), 42u);
}

TEST(StoredValues, TwoInstancesOnOneFolderMergeGemsAndKeepTheBetterBest) {
    const auto folder = coretest::freshFolder();
    coretest::World first(folder, true);
    first.loadMeadow();
    GameManager& a = *game::RunState::of(*first.engine).main<game::GameManager>();
    // Loaded before either instance banks a gem, so both managers start from a balance of 0.
    coretest::World second(folder);
    second.loadMeadow();
    GameManager& b = *game::RunState::of(*second.engine).main<game::GameManager>();
    ASSERT_NE(&a, &b);

    // Each change is applied to the stored balance, not to the instance's own: 0 + 5 = 5, 5 + 7 =
    // 12, 12 - 2 = 10. An instance learns of the other's gems only when it banks again, so b still
    // shows 12 at the end.
    a.addGem(5);
    b.addGem(7);  // started with a balance of 0, but banks onto the 5 stored meanwhile
    a.addGem(-2);
    EXPECT_EQ(second.store->getInt("EarnedGems", -1), 10);
    EXPECT_EQ(b.earnedGems, 12);
    EXPECT_EQ(a.earnedGems, 10);

    // The better score is stored first. The lower 144.83 must then leave it in place, although b
    // had not seen it when its scene loaded.
    a.score = 231.73f;
    a.updateBestScore();
    b.score = 144.83f;
    b.updateBestScore();
    EXPECT_EQ(first.store->getFloat("BestScore", -1.0f), 231.73f);
    EXPECT_EQ(b.bestScore, 231.73f);  // shows the better best of the other instance
}

}  // namespace
