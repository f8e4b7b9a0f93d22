/*
 * Checks the command-line parser from three sides: each option lands in its field, looser
 * spellings read the same as plain ones, and bad input is refused with an error that names the
 * culprit. The last two run over tables, so a new case is one more row. An error thrown by a row
 * is caught inside the loop, and the rows after it still run.
 */
#include <gtest/gtest.h>

#include "app/command_line.h"

namespace {

// Takes the list by value so that a test can pass a braced list straight in.
app::LaunchOptions parse(std::vector<std::string> arguments) { return app::parseCommandLine(arguments); }

TEST(CommandLine, ReadsEveryOption) {
    // One long line proves that these options work together. Options that exclude one another,
    // such as --fullscreen with --headless, are parsed on lines of their own further down.
    auto o = parse({"--scene", "Meadow", "--size", "1920x1080", "--data-dir", "/tmp/x", "--mute",
                    "--headless", "--steps", "100", "--seconds", "2.5", "--autopilot", "--stats", "--unpaced", "--screenshot",
                    "a.png", "--frames", "5", "--input", "taps.json", "--ads", "flaky", "--gles", "--dpi", "420",
                    "--safe-area", "48,0,32.5,0", "--record", "run.replay", "--daily", "--date", "2028-02-29"});
    EXPECT_EQ(o.scene, "Meadow");
    EXPECT_EQ(o.width, 1920);
    EXPECT_EQ(o.height, 1080);
    EXPECT_TRUE(o.mute && o.headless && o.autopilot && o.stats && o.unpaced);
    EXPECT_TRUE(parse({"--fullscreen", "--mute"}).fullscreen);  // a window's option: not with --headless
    EXPECT_EQ(o.dataDir, "/tmp/x");
    EXPECT_EQ(o.steps, 100);
    // The star reads an optional, which is how an option not given is told apart from a given
    // number. 2.5 has an exact binary form, so no rounding enters the comparison.
    EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
    EXPECT_EQ(o.screenshot, "a.png");
    EXPECT_EQ(o.frames, 5);
    EXPECT_EQ(o.input, "taps.json");
    EXPECT_EQ(o.ads, "flaky");
    EXPECT_TRUE(o.gles);
    EXPECT_FLOAT_EQ(*o.dpi, 420.0f);
    // The four numbers fill the insets in the order typed, and fractions are kept: 32.5 is not cut
    // to 32.
    EXPECT_EQ(o.safeArea, (engine::ScreenInsets{48.0f, 0.0f, 32.5f, 0.0f}));
    EXPECT_EQ(o.record, "run.replay");
    EXPECT_TRUE(o.daily);
    // 2028 is a leap year, so this day exists; the same day in 2027 is among the refused dates
    // below.
    EXPECT_EQ(o.date, "2028-02-29");
    // Parsed apart from the long line because a replay refuses --daily, --date and --autopilot,
    // which that line contains.
    EXPECT_EQ(parse({"--replay", "run.replay", "--headless"}).replay, "run.replay");
    // An empty command line is valid and gives the defaults.
    auto defaults = parse({});
    EXPECT_EQ(defaults.width, 1280);
    EXPECT_EQ(defaults.height, 720);
    EXPECT_FALSE(defaults.headless);
    EXPECT_EQ(defaults.ads, "normal");
    EXPECT_FALSE(defaults.unpaced);
    EXPECT_FALSE(defaults.gles || defaults.dpi || defaults.safeArea) << "the display's own density, no insets";
}

// Builds the label for a failing row: {"--steps", "ten"} becomes "--steps ten". Nothing is quoted,
// so an empty argument shows only as a trailing space.
std::string joined(const std::vector<std::string>& arguments) {
    std::string line;
    for (const auto& argument : arguments) line += (line.empty() ? "" : " ") + argument;
    return line;
}

// Each command line reads as the plain one beside it.
TEST(CommandLine, ReadsAsPeopleTypeIt) {
    // The left list is what is typed and the right one its plain form. Both go through the parser
    // and the whole results are compared, so a stray difference in any compared field fails the
    // row.
    const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> cases = {
        {{"--scene=Desert"}, {"--scene", "Desert"}},
        {{"--size=800x600", "--steps=5", "--mute"}, {"--size", "800x600", "--steps", "5", "--mute"}},
        {{"--data-dir=a=b"}, {"--data-dir", "a=b"}},              // only the first '=' joins
        {{"--headless", "--"}, {"--headless"}},
        {{"--bogus", "--help"}, {"--help"}},                     // help wins over a bad option
        {{"--scene", "--help"}, {"-h"}},                         // ... and over a missing value
        {{"--version", "--steps", "ten"}, {"--version"}},
        {{"--stats", "-h", "--version"}, {"--help"}},            // the first of them answers
    };
    for (const auto& [typed, plain] : cases) {
        try {
            EXPECT_EQ(parse(typed), parse(plain)) << joined(typed) << " vs " << joined(plain);
        } catch (const app::CommandLineError& error) {
            // Reached when either side is refused. Reporting it here adds the row's label, which
            // an exception escaping the test would lack.
            ADD_FAILURE() << joined(typed) << " vs " << joined(plain) << ": " << error.what();
        }
    }
    // Joined, a value may begin as an option does: it cannot be a forgotten one.
    EXPECT_EQ(parse({"--screenshot=--odd.png"}).screenshot, "--odd.png");
    // The table only shows that spellings agree with each other; these lines pin down that the
    // flags are really set, and that asking for the version does not also ask for help.
    EXPECT_TRUE(parse({"--help"}).help);
    EXPECT_TRUE(parse({"--version"}).version);
    EXPECT_FALSE(parse({"--version"}).help);
}

TEST(CommandLine, BadArgumentsAreNamed) {
    // Each row pairs the arguments with a text that the error must contain. For a missing value
    // that is the option itself, as in --steps; for a malformed one it is often the value, as in
    // "ten".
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
        {{"--scene", "--headless"}, "--headless"},  // a forgotten value does not swallow the next option
        {{"--data-dir", "--mute"}, "--mute"},
        {{"--scene="}, "--scene"},
        {{"--steps=ten"}, "ten"},
        {{"--mute=yes"}, "--mute"},
        {{"--help=me"}, "--help"},
        {{"--fullscreen", "--headless"}, "--headless"},
        {{"--", "--help"}, "--help"},  // after "--" nothing is an option
        {{"--headless", "--", "Meadow"}, "Meadow"},
        {{"Meadow"}, "Meadow"},
        {{"--daily", "--date", "2027-02-29"}, "2027-02-29"},  // no such day
        {{"--daily", "--date", "tomorrow"}, "tomorrow"},
        {{"--daily", "--seed", "3"}, "--seed"},
        {{"--record", ""}, "--record"},
        {{"--replay"}, "--replay"},
        {{"--replay", "a.replay", "--seed", "3"}, "--replay"},  // the recording has its own
        {{"--replay", "a.replay", "--scene", "Desert"}, "--replay"},
        {{"--replay", "a.replay", "--daily"}, "--replay"},
        {{"--replay", "a.replay", "--date", "2027-01-03"}, "--replay"},
        {{"--replay", "a.replay", "--autopilot"}, "--replay"},
    };
    for (const auto& [arguments, named] : cases) {
        try {
            parse(arguments);
            // Reached only when parse did not throw, that is, when bad arguments were accepted.
            ADD_FAILURE() << "accepted " << joined(arguments);
        } catch (const app::CommandLineError& error) {
            // Looks for the named text anywhere in the message, so the wording around it can
            // change without breaking the test.
            EXPECT_NE(std::string(error.what()).find(named), std::string::npos) << error.what();
        }
    }
}

}  // namespace
