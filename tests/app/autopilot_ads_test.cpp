// Seeded autopilot runs of 30,000 steps under each ad profile: every game over opens its panel,
// every interstitial card is closed, no run stalls behind one, and a seed replays the same runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "game/services/game_ad_manager.h"
#include "program_runner.h"

namespace {

using program_test::lastLineAsJson;
using program_test::runProgram;

struct AdRun {
    nlohmann::json stats;
    std::string runLog;  // the --stats-file, as written
    long long longestRun = 0;
};

AdRun play(const std::string& profile, const std::string& tag) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("tumbleway_ads_" + profile + "_" + tag + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto log = folder / "runs.jsonl";
    const auto outcome = runProgram("--headless --autopilot --scene Meadow --steps 30000 --seed 9 --stats --ads " + profile +
                                    " --data-dir " + (folder / "data").string() + " --stats-file " + log.string());
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    AdRun run;
    run.stats = lastLineAsJson(outcome.output);
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    run.runLog = text.str();
    std::istringstream lines(run.runLog);
    for (std::string line; std::getline(lines, line);)
        run.longestRun = std::max(run.longestRun, nlohmann::json::parse(line)["steps"].get<long long>());
    std::filesystem::remove_all(folder);
    return run;
}

class AutopilotUnderAds : public ::testing::TestWithParam<const char*> {};

TEST_P(AutopilotUnderAds, ClosesEveryCardRetriesFromThePanelAndReplays) {
    const std::string profile = GetParam();
    const AdRun first = play(profile, "a");
    const AdRun again = play(profile, "b");
    const AdRun noAds = play("none", profile);
    ASSERT_TRUE(first.stats.is_object());
    EXPECT_GT(first.stats["runs"].get<int>(), 5) << "past the first interstitial";
    EXPECT_EQ(first.stats["game_over_panels"], first.stats["game_overs"]);
    EXPECT_EQ(first.stats["ad_cards_closed"], first.stats["ad_cards_shown"]);
    if (profile != "flaky") {
        EXPECT_GT(first.stats["ad_cards_shown"].get<int>(), 0);
    }
    // A card holds a game over up for at most its close time-out: nothing may stall a run longer.
    const double stepsPerSecond = 50.0;  // the project's fixed step of 0.02 s
    EXPECT_LE(first.longestRun, noAds.longestRun + static_cast<long long>(game::GameAdManager::kCloseTimeout * stepsPerSecond));
    EXPECT_EQ(first.runLog, again.runLog) << "the same seed and profile replay the same runs";
}

INSTANTIATE_TEST_SUITE_P(Profiles, AutopilotUnderAds, ::testing::Values("normal", "slow", "flaky"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
