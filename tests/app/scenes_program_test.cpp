// Every game scene of the scene list boots headless and plays 3,000 physics steps under the
// autopilot: its content loads and the course keeps being built ahead of the rolling ball. The run
// is seeded, so that it is the same run on every build and machine. The same seeded run drawn
// through an OpenGL ES 3.0 context (the phones' and browsers' renderer) looks as it does on
// desktop GL 3.3.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/render/image.h"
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

std::filesystem::path freshFolder(const std::string& name) {
    const auto folder = std::filesystem::temp_directory_path() / ("tumbleway_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// Root mean square difference of two pictures of one size, 0..255 per channel; -1 when the sizes differ.
double rootMeanSquareDifference(const engine::Image& a, const engine::Image& b) {
    if (a.empty() || a.width != b.width || a.height != b.height) return -1.0;
    double sum = 0.0;
    for (std::size_t i = 0; i < a.rgba.size(); ++i) {
        const double d = static_cast<double>(a.rgba[i]) - static_cast<double>(b.rgba[i]);
        sum += d * d;
    }
    return std::sqrt(sum / static_cast<double>(a.rgba.size()));
}

// A seeded autopilot run of `scene` drawn offscreen for `frames`, at least `minSteps` physics
// steps long, then its screenshot; `extra` adds options (the renderer, an input script).
engine::Image screenshotOfRun(const std::string& scene, int frames, int minSteps, const std::string& extra) {
    const auto folder = freshFolder("frame_" + scene);
    const auto picture = folder / "frame.png";
    const program_test::Outcome run =
        program_test::runProgram("--scene " + scene + " --autopilot --seed 1 --size 320x200 --stats --frames " +
                                 std::to_string(frames) + " --screenshot " + picture.string() + " --data-dir " +
                                 (folder / "data").string() + " " + extra);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_GE(program_test::lastLineAsJson(run.output).value("steps", 0), minSteps) << run.output;
    std::string error;
    engine::Image image = engine::readImageFile(picture, &error);
    EXPECT_FALSE(image.empty()) << error;
    std::filesystem::remove_all(folder);
    return image;
}

// The pictures of the two renderers differ only by rounding in the rasteriser.
constexpr double kMaxRendererDifference = 2.0;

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

TEST_P(GameScene, PlaysOnOpenGlEsAsOnDesktopGl) {
    // A headless frame is 1/60 s and a physics step 0.02 s.
    const engine::Image desktop = screenshotOfRun(GetParam(), 3600, 3000, "");
    const engine::Image phone = screenshotOfRun(GetParam(), 3600, 3000, "--gles");
    const double difference = rootMeanSquareDifference(desktop, phone);
    EXPECT_GE(difference, 0.0) << "the two pictures differ in size";
    EXPECT_LE(difference, kMaxRendererDifference);
}

// Paused: the blurred course under the pause panel and the banner.
TEST(GameSceneEs, ThePausedFrameOnOpenGlEsLooksAsOnDesktopGl) {
    const auto folder = freshFolder("pause_script");
    const auto script = folder / "pause.json";
    std::ofstream(script) << R"([{"frame": 60, "key": "Escape"}])";
    const std::string pause = "--input " + script.string();
    const engine::Image desktop = screenshotOfRun(gameScenes().front(), 100, 40, pause);
    const engine::Image phone = screenshotOfRun(gameScenes().front(), 100, 40, pause + " --gles");
    std::filesystem::remove_all(folder);
    const double difference = rootMeanSquareDifference(desktop, phone);
    EXPECT_GE(difference, 0.0) << "the two pictures differ in size";
    EXPECT_LE(difference, kMaxRendererDifference);
}

INSTANTIATE_TEST_SUITE_P(EveryBackground, GameScene, testing::ValuesIn(gameScenes()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
