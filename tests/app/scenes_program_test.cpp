// Every game scene of the scene list boots headless and plays 3,000 physics steps under the
// autopilot: its content loads and the course keeps being built ahead of the rolling ball. The run
// is seeded, so that it is the same run on every build and machine.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "program_runner.h"

namespace {

// The content folder of the sources: the second of the search path (after the built content).
std::filesystem::path sourceContent() {
    // The search path is the build's content, then the source's, then the tests' own.
    const std::string dirs = TUMBLEWAY_CONTENT_DIRS;
    const std::size_t from = dirs.find(':') + 1;
    return std::filesystem::path(dirs.substr(from, dirs.find(':', from) - from));
}

// Scenes of the list that hold a run (a SceneManager).
std::vector<std::string> gameScenes() {
    std::ifstream project(sourceContent() / "project.json");
    const auto json = nlohmann::json::parse(project);
    std::vector<std::string> scenes;
    for (const auto& name : json["scenes"]) {
        std::ifstream scene(sourceContent() / "scenes" / (name.get<std::string>() + ".json"));
        const std::string text((std::istreambuf_iterator<char>(scene)), std::istreambuf_iterator<char>());
        if (text.find("\"SceneManager\"") != std::string::npos) scenes.push_back(name.get<std::string>());
    }
    return scenes;
}


class GameScene : public testing::TestWithParam<std::string> {};

TEST_P(GameScene, PlaysThreeThousandStepsUnderTheAutopilot) {
    const auto data = std::filesystem::temp_directory_path() /
                      ("tumbleway_scene_" + GetParam() + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    const program_test::Outcome run = program_test::runProgram("--headless --scene " + GetParam() +
                                                               " --autopilot --steps 3000 --stats --seed 1 --data-dir " + data.string());
    std::filesystem::remove_all(data);
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string& output = run.output;
    const auto stats = program_test::lastLineAsJson(output);
    EXPECT_EQ(stats["steps"], 3000);
    // A ball that stands still sees the first 100 units filled with 6 to 9 segments; more come
    // only as it rolls on (18 to 32 in a minute of play). Scores count only runs that ended, and
    // a good run may not end.
    EXPECT_GE(stats["segments_built"].get<int>(), 12) << output;
}

INSTANTIATE_TEST_SUITE_P(EveryBackground, GameScene, testing::ValuesIn(gameScenes()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
