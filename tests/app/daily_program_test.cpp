// The daily course from the command line: the day's course is the same on every start, another
// day's is another, and the day's best is kept under its own key beside the other progress.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/platform/leaderboard_store.h"
#include "engine/platform/preference_store.h"
#include "program_runner.h"

namespace {

using program_test::lastLineAsJson;
using program_test::Outcome;
using program_test::runProgram;

struct DailyRun {
    nlohmann::json stats;
    float dayBest = -1.0f;
};

DailyRun playDay(const std::string& day, const std::string& name) {
    const auto folder = std::filesystem::temp_directory_path() / ("tumbleway_daily_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    const Outcome run =
        runProgram("--headless --daily --date " + day + " --autopilot --steps 4000 --stats --data-dir " + folder.string());
    EXPECT_EQ(run.status, 0) << run.output;
    DailyRun out;
    out.stats = lastLineAsJson(run.output);
    engine::PreferenceStore store(folder);
    out.dayBest = store.getFloat("DailyBest-" + day, -1.0f);
    std::filesystem::remove_all(folder);
    return out;
}

TEST(Daily, TheDaysCourseIsTheSameOnEveryStartAndTheDaysBestIsKept) {
    const DailyRun first = playDay("2027-01-03", "a"), again = playDay("2027-01-03", "b"),
                   tomorrow = playDay("2027-01-04", "c");
    ASSERT_TRUE(first.stats.contains("segments_by_template")) << first.stats.dump();
    EXPECT_EQ(first.stats["scene"], "Meadow");  // the first background, as Play starts
    EXPECT_EQ(first.stats["segments_by_template"], again.stats["segments_by_template"]);
    EXPECT_EQ(first.stats["score_best"], again.stats["score_best"]);
    EXPECT_NE(first.stats["segments_by_template"], tomorrow.stats["segments_by_template"]);
    // Every run of the session is the day's course: the best of them is the day's best.
    EXPECT_GT(first.stats.value("runs", 0), 0) << first.stats.dump();
    EXPECT_NEAR(first.dayBest, first.stats["score_best"].get<float>(), 0.006);  // the line rounds to hundredths
    EXPECT_EQ(runProgram("--headless --daily --date 2027-02-30").status, 2);
}

// The course the menu's Daily entry starts on `day` (--date standing in for today), after a
// short roll: the segments built so far are the day's first ones.
nlohmann::json menuDaily(const std::string& day, const std::string& name) {
    const auto folder = std::filesystem::temp_directory_path() / ("tumbleway_menu_daily_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    engine::LeaderboardStore(folder).rememberSignIn(false);  // no sign-in prompt over the menu
    std::ofstream(folder / "script.json") << R"([{"at": 0.5, "tap": "Daily"}])";
    const Outcome run = runProgram("--headless --date " + day + " --input " + (folder / "script.json").string() +
                                   " --steps 140 --stats --data-dir " + folder.string());
    EXPECT_EQ(run.status, 0) << run.output;
    std::filesystem::remove_all(folder);
    return lastLineAsJson(run.output);
}

TEST(Daily, TheMenusDailyEntryStartsTheDaysCourseAsTheCommandLineDoes) {
    const nlohmann::json fromMenu = menuDaily("2027-01-03", "a"), tomorrow = menuDaily("2027-01-04", "b");
    const Outcome fromCommandLine = runProgram("--headless --daily --date 2027-01-03 --steps 100 --stats --data-dir " +
                                               (std::filesystem::temp_directory_path() /
                                                ("tumbleway_menu_daily_c_" + std::to_string(::getpid())))
                                                   .string());
    const nlohmann::json daily = lastLineAsJson(fromCommandLine.output);
    std::filesystem::remove_all(std::filesystem::temp_directory_path() / ("tumbleway_menu_daily_c_" + std::to_string(::getpid())));
    ASSERT_TRUE(fromMenu.contains("segments_by_template")) << fromMenu.dump();
    EXPECT_EQ(fromMenu["scene"], "Meadow");
    EXPECT_EQ(fromMenu["segments_by_template"], daily["segments_by_template"]);
    EXPECT_NE(fromMenu["segments_by_template"], tomorrow["segments_by_template"]);
}

}  // namespace
