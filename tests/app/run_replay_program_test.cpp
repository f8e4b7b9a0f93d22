// A session started from the menu, with a pause, a fall, Watch, a retry and a fall: each run is
// kept by itself and replays alone, headless and windowed, to the same score, gems, segments and
// fall; Watch plays the run just ended again to the same end and banks nothing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/platform/preference_store.h"
#include "program_runner.h"

namespace {

using program_test::Outcome;
using program_test::runProgram;

std::vector<nlohmann::json> runLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        nlohmann::json run = nlohmann::json::parse(line);
        run.erase("run");  // its place in the session
        lines.push_back(std::move(run));
    }
    return lines;
}

TEST(RunReplay, EachRunOfAMenuStartedSessionReplaysAloneAndWatchBanksNothing) {
    const auto folder = std::filesystem::temp_directory_path() / ("tumbleway_runs_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto script = folder / "script.json";
    // Menu, background, play; pause and go on; a fall; Watch; Retry from the panel the watched
    // run ends on; a quick fall. Seeded so that the first run goes farther and picks up gems.
    std::ofstream(script) << R"([{"at": 0.5, "tap": "Backgrounds"}, {"frame": 60, "tap": "Meadow"},
        {"at": 2.5, "keyDown": "Up"}, {"at": 4.0, "key": "Escape"}, {"at": 5.0, "key": "Escape"},
        {"at": 9.0, "keyDown": "Left"}, {"at": 9.4, "keyUp": "Left"}, {"at": 11.0, "keyDown": "Right"},
        {"at": 13.0, "keyUp": "Right"}, {"at": 20.0, "keyUp": "Up"}, {"at": 21.0, "tap": "Watch"},
        {"at": 40.0, "key": "Return"}, {"at": 41.0, "keyDown": "Left"}, {"at": 45.0, "keyUp": "Left"},
        {"at": 48.0, "quit": true}])";
    const auto data = folder / "data";
    const Outcome session = runProgram("--headless --seed 6 --input " + script.string() + " --data-dir " +
                                       data.string() + " --stats-file " + (folder / "session.jsonl").string());
    ASSERT_EQ(session.status, 0) << session.output;
    const auto runs = runLines(folder / "session.jsonl");
    ASSERT_EQ(runs.size(), 3u) << "a run, the same watched, the retried one";
    ASSERT_FALSE(runs[0]["fell_on"].is_null());
    ASSERT_FALSE(runs[2]["fell_on"].is_null());
    ASSERT_GT(runs[0]["gems"].get<int>(), 0);
    ASSERT_GT(runs[0]["score"].get<double>(), runs[2]["score"].get<double>());
    EXPECT_EQ(runs[1], runs[0]) << "Watch ends as the run did";

    // Banked by the two runs played alone; the best is the first run's.
    {
        engine::PreferenceStore store(data);
        EXPECT_EQ(store.getInt("EarnedGems", -1), runs[0]["gems"].get<int>() + runs[2]["gems"].get<int>());
        EXPECT_NEAR(store.getFloat("BestScore", -1.0f), runs[0]["score"].get<double>(), 0.006);
    }

    // The best (the first run, a better one never came) and the last (the retried one) are kept,
    // and replay alone.
    const std::string windowed = "--screenshot " + (folder / "never.png").string() + " --frames 1000000";
    struct Case {
        const char* file;
        std::string how;
        std::size_t run;
    };
    for (const Case& c : {Case{"Meadow-best.replay", "--headless", 0}, Case{"Meadow-last.replay", "--headless", 2},
                          Case{"Meadow-best.replay", windowed, 0}}) {
        const auto log = folder / "again.jsonl";
        std::filesystem::remove(log);
        const Outcome again = runProgram(c.how + " --replay " + (data / "replays" / c.file).string() + " --stats-file " +
                                         log.string());
        ASSERT_EQ(again.status, 0) << c.file << again.output;
        const auto replayed = runLines(log);
        ASSERT_EQ(replayed.size(), 1u) << c.file;
        EXPECT_EQ(replayed[0], runs[c.run]) << c.file << " " << c.how;
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
