// The real program driven through --input on the real scenes: the shop and the way into a run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/platform/preference_store.h"
#include "engine/platform/leaderboard_store.h"
#include "program_runner.h"

namespace {

using program_test::lastLineAsJson;
using program_test::Outcome;
using program_test::runProgram;

// GoogleTest builds a new fixture object for each test, so each test starts from its own folder,
// holding the refused sign-in and whatever the test seeds itself. The folder is the only channel
// between test and program: preferences go in before play() and are read back after it.
class MenuScript : public ::testing::Test {
protected:
    MenuScript() {
        folder = std::filesystem::temp_directory_path() /
                 ("tumbleway_script_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                  std::to_string(::getpid()));
        // Process ids come round again, so a folder of the same name may be left from an earlier
        // process. Its stored gems and purchases would change the outcome.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // A player who once said "Not now": no sign-in prompt covers the menu.
        engine::LeaderboardStore(folder).rememberSignIn(false);
    }
    ~MenuScript() override { std::filesystem::remove_all(folder); }

    // Writes the script into the data folder and runs the program to its end. The stream is a
    // temporary that closes with its statement, so the file is complete before the program reads
    // it. Because runProgram returns only after the program has exited, callers can open the store
    // straight afterwards.
    Outcome play(const std::string& script, const std::string& more = "") {
        std::ofstream(folder / "script.json") << script;
        return runProgram("--headless --data-dir " + folder.string() + " --input " + (folder / "script.json").string() +
                          " " + more);
    }

    std::filesystem::path folder;
};

TEST_F(MenuScript, BuySelectAndRollTheNewSkinInTheChosenBackground) {
    // The store is a temporary, gone before the program opens the same folder.
    engine::PreferenceStore(folder).setInt("EarnedGems", 250);
    const Outcome run = play(R"([
        {"at": 0.5, "tap": "Skins"},
        {"at": 1.0, "tap": "SKIN_glass"},
        {"at": 1.5, "tap": "Buy"},
        {"at": 2.0, "tap": "BackButton"},
        {"at": 2.5, "tap": "Backgrounds"},
        {"frame": 180, "tap": "Meadow"},
        {"at": 5.0, "quit": true}])",
                             "--stats");
    ASSERT_EQ(run.status, 0) << run.output;
    const auto stats = lastLineAsJson(run.output);
    EXPECT_EQ(stats["scene"], "Meadow");
    EXPECT_EQ(stats["ball"], "SKIN_glass");

    engine::PreferenceStore store(folder);
    EXPECT_EQ(store.getInt("SKIN_glass", 0), 1);
    EXPECT_EQ(store.getString("SelectedSkin", ""), "SKIN_glass");
    // One purchase at 120 leaves 130. The default of -1 tells a missing key from an empty purse.
    EXPECT_EQ(store.getInt("EarnedGems", -1), 250 - 120);
}

TEST_F(MenuScript, ABoughtBackgroundOpensItsWorld) {
    engine::PreferenceStore(folder).setInt("EarnedGems", 400);
    // The storm is refused, and OkButton closes that dialog before the next tap. Desert is tapped
    // twice: the first tap leads to the purchase, the second opens the world now owned.
    const Outcome run = play(R"([
        {"at": 0.5, "tap": "Backgrounds"},
        {"frame": 60, "tap": "Storm"},
        {"at": 1.5, "tap": "OkButton"},
        {"at": 2.0, "tap": "Desert"},
        {"at": 2.5, "tap": "Buy"},
        {"at": 3.0, "tap": "Desert"},
        {"at": 6.0, "quit": true}])",
                             "--stats");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(lastLineAsJson(run.output)["scene"], "Desert");
    // The storm costs more than there is (the dialog says so): only the desert was bought.
    engine::PreferenceStore store(folder);
    EXPECT_EQ(store.getInt("Desert", 0), 1);
    EXPECT_EQ(store.getInt("Storm", 0), 0);
    // 400 - 150 leaves 250; a charge for the refused storm would show here.
    EXPECT_EQ(store.getInt("EarnedGems", -1), 400 - 150);
}

TEST_F(MenuScript, ATapOnWhatIsNotOnScreenStopsWithOneLineListingWhatIs) {
    // The dialog covers the home screen: its buttons can no longer be tapped.
    const Outcome run = play(R"([{"at": 0.2, "key": "Escape"}, {"at": 0.5, "tap": "PlayButton"}])");
    EXPECT_EQ(run.status, 2);
    // One line of the program's own (the game services log theirs beside it).
    std::size_t ownLines = 0;
    // The prefix is counted instead of line ends, since other lines may stand in the output.
    for (std::size_t at = run.output.find("tumbleway: "); at != std::string::npos; at = run.output.find("tumbleway: ", at + 1))
        ++ownLines;
    EXPECT_EQ(ownLines, 1u) << run.output;
    EXPECT_NE(run.output.find("\"PlayButton\""), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("\"Quit\""), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("\"Cancel\""), std::string::npos) << run.output;
}

TEST_F(MenuScript, ABrokenScriptIsNamedBeforeAnythingRuns) {
    // In order: an object in place of the list, an entry without a time, one with two times, an
    // unknown key, a negative time, two actions in one entry, and JSON that breaks off.
    for (const char* script : {R"({"tap": "Play"})", R"([{"tap": "Play"}])", R"([{"at": 1, "frame": 2, "tap": "Play"}])",
                               R"([{"at": 1, "key": "NoSuchKey"}])", R"([{"at": -1, "tap": "Play"}])",
                               R"([{"at": 1, "tap": "Play", "key": "Escape"}])", "[{"}) {
        const Outcome run = play(script);
        EXPECT_EQ(run.status, 2) << script;
        EXPECT_NE(run.output.find("--input"), std::string::npos) << script << ": " << run.output;
    }
    // Calls runProgram directly, because play() would write the script it names.
    const Outcome missing = runProgram("--headless --input " + (folder / "none.json").string());
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.output.find("none.json: cannot be read"), std::string::npos) << missing.output;
}

}  // namespace
