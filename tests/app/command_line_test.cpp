#include <gtest/gtest.h>

#include "app/command_line.h"

namespace {

app::LaunchOptions parse(std::vector<std::string> arguments) { return app::parseCommandLine(arguments); }

TEST(CommandLine, ReadsEveryOption) {
    auto o = parse({"--scene", "Meadow", "--size", "1920x1080", "--fullscreen", "--data-dir", "/tmp/x", "--mute",
                    "--headless", "--steps", "100", "--seconds", "2.5", "--autopilot", "--stats", "--unpaced", "--screenshot",
                    "a.png", "--frames", "5", "--input", "taps.json", "--ads", "flaky", "--gles", "--dpi", "420",
                    "--safe-area", "48,0,32.5,0"});
    EXPECT_EQ(o.scene, "Meadow");
    EXPECT_EQ(o.width, 1920);
    EXPECT_EQ(o.height, 1080);
    EXPECT_TRUE(o.fullscreen && o.mute && o.headless && o.autopilot && o.stats && o.unpaced);
    EXPECT_EQ(o.dataDir, "/tmp/x");
    EXPECT_EQ(o.steps, 100);
    EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
    EXPECT_EQ(o.screenshot, "a.png");
    EXPECT_EQ(o.frames, 5);
    EXPECT_EQ(o.input, "taps.json");
    EXPECT_EQ(o.ads, "flaky");
    EXPECT_TRUE(o.gles);
    EXPECT_FLOAT_EQ(*o.dpi, 420.0f);
    EXPECT_EQ(o.safeArea, (engine::ScreenInsets{48.0f, 0.0f, 32.5f, 0.0f}));
    auto defaults = parse({});
    EXPECT_EQ(defaults.width, 1280);
    EXPECT_EQ(defaults.height, 720);
    EXPECT_FALSE(defaults.headless);
    EXPECT_EQ(defaults.ads, "normal");
    EXPECT_FALSE(defaults.unpaced);
    EXPECT_FALSE(defaults.gles || defaults.dpi || defaults.safeArea) << "the display's own density, no insets";
}

TEST(CommandLine, BadArgumentsAreNamed) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--bogus"}, "--bogus"},
        {{"--steps"}, "--steps"},
        {{"--input"}, "--input"},
        {{"--steps", "ten"}, "ten"},
        {{"--steps", "-5"}, "-5"},
        {{"--size", "1280"}, "1280"},
        {{"--size", "10x10"}, "10x10"},
        {{"--seconds", "nan"}, "nan"},
        {{"--frames", "0"}, "--frames"},
        {{"--scene", ""}, "--scene"},
        {{"--frames", "5"}, "--screenshot"},  // frames count towards nothing else
        {{"--ads"}, "--ads"},
        {{"--dpi", "0"}, "--dpi"},
        {{"--dpi", "inf"}, "inf"},
        {{"--safe-area", "48,0,48"}, "48,0,48"},
        {{"--safe-area", "48,0,48,0,0"}, "48,0,48,0,0"},
        {{"--safe-area", "48,-1,48,0"}, "-1"},
        {{"--safe-area", "48,,48,0"}, "--safe-area"},
    };
    for (const auto& [arguments, named] : cases) {
        try {
            parse(arguments);
            ADD_FAILURE() << "accepted " << arguments.front();
        } catch (const app::CommandLineError& error) {
            EXPECT_NE(std::string(error.what()).find(named), std::string::npos) << error.what();
        }
    }
}

}  // namespace
