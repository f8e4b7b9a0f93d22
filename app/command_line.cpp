/*
 * Turns the program's arguments into a LaunchOptions value, or throws CommandLineError with a
 * message for the first problem it meets. parseCommandLine looks for a help or version request
 * before anything else; without one, a single loop reads the arguments from left to right, and a
 * small lambda fetches option values and moves the loop's index past them. Numeric text goes
 * through parseNumber, which checks form before range. Rules that tie options to each other wait
 * until the loop is done, so they hold in whatever order the options were typed.
 */
#include "app/command_line.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "engine/core/decimal_text.h"
#include "game/core/daily_course.h"

namespace app {
namespace {

// Both bounds are inclusive, and the whole text must be the number. The option's name serves only
// the error messages.
template <class T>
T parseNumber(const std::string& option, const std::string& text, T min, T max) {
    T value{};
    bool valid = false;
    if constexpr (std::is_floating_point_v<T>) {
        const engine::DecimalReading reading = engine::readDecimal(text);
        value = static_cast<T>(reading.value);
        // The finite test looks at the value after the cast, so a number that became infinite in T
        // is refused here. NaN has to be stopped here too: both comparisons of the range check
        // below are false for it, so it would pass.
        valid = reading.error == engine::DecimalError::None && std::isfinite(value);
    } else {
        const char* end = text.data() + text.size();
        const auto [ptr, error] = std::from_chars(text.data(), end, value);
        // from_chars stops at the first character it cannot use, so the end must be compared:
        // "12px" reads 12 and leaves "px". A number too big for T sets the error, so it is
        // reported as invalid, not as out of range.
        valid = error == std::errc() && ptr == end && !text.empty();
    }
    if (!valid) throw CommandLineError("invalid value for " + option + ": '" + text + "'");
    if (value < min || value > max) throw CommandLineError("value out of range for " + option + ": '" + text + "'");
    return value;
}

// Four distances in dp, "L,T,R,B".
engine::ScreenInsets parseInsets(const std::string& option, const std::string& text) {
    float sides[4] = {};
    std::size_t from = 0;
    for (int i = 0; i < 4; ++i) {
        const std::size_t comma = text.find(',', from);
        // A comma must follow each of the first three numbers and none may follow the fourth:
        // "1,2,3" fails at i = 2, "1,2,3,4,5" at i = 3.
        if ((i < 3) != (comma != std::string::npos))
            throw CommandLineError("invalid value for " + option + ": '" + text + "' (expected L,T,R,B in dp)");
        // For the last side comma is npos, and substr cuts the oversized count at the end of the
        // text. The step after it then wraps from to 0, which does no harm as the loop is over.
        sides[i] = parseNumber<float>(option, text.substr(from, comma - from), 0.0f, 1000.0f);
        from = comma + 1;
    }
    return {sides[0], sides[1], sides[2], sides[3]};
}

// --help and --version answer whatever else is on the line, as GNU programs do; after "--" nothing is an option.
std::optional<std::string> firstAnswerOnlyOption(const std::vector<std::string>& arguments) {
    // The first match wins, even where it stands in the place of another option's value: "--scene
    // --help" asks for help. Only exact words match, so "--help=x" goes on to the main loop.
    for (const std::string& arg : arguments) {
        if (arg == "--") break;
        if (arg == "--help" || arg == "-h" || arg == "--version") return arg;
    }
    return std::nullopt;
}

}  // namespace

// The arguments must come without the program's own name, since a bare word is refused. An option
// given twice keeps its last value: "--frames 5 --frames 9" gives 9.
LaunchOptions parseCommandLine(const std::vector<std::string>& arguments) {
    LaunchOptions options;
    // Returns before the rest is read, so mistakes elsewhere on the line go unreported and the
    // other options keep their defaults.
    if (const auto answer = firstAnswerOnlyOption(arguments)) {
        options.help = *answer != "--version";
        options.version = !options.help;
        return options;
    }
    // options.frames has a default, so its value cannot tell whether --frames was typed.
    bool framesGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--") {
            // The program takes no file or other operand, so nothing may follow.
            if (i + 1 < arguments.size()) throw CommandLineError("unexpected argument: '" + arguments[i + 1] + "'");
            break;
        }
        // GNU style: "--opt=value" is the same as "--opt value".
        std::string arg = arguments[i];
        // Splits at the first '=' only: "--input=a=b" gives the value "a=b". "--scene=" gives an
        // empty value, which still counts as attached and is refused by that option's own check.
        std::optional<std::string> attached;
        if (const auto equals = arg.find('='); arg.starts_with("--") && equals != std::string::npos) {
            attached = arg.substr(equals + 1);
            arg.resize(equals);
        }
        bool valueTaken = false;
        // Call this at most once per option: without an attached value each call uses up one more
        // argument. The reference may point into attached, which lasts only for this turn of the
        // loop, so callers copy or parse it at once.
        auto value = [&]() -> const std::string& {
            valueTaken = true;
            if (attached) return *attached;
            if (i + 1 >= arguments.size()) throw CommandLineError("missing value for " + arg);
            // A forgotten value must not swallow the next option ("--scene --headless").
            if (arguments[i + 1].starts_with("--"))
                throw CommandLineError("missing value for " + arg + " (" + arguments[i + 1] + " is an option; write " + arg +
                                       "=" + arguments[i + 1] + " if it is the value)");
            // Moving i here keeps the loop from reading the value as an option. A single dash is
            // let through, so "--steps -5" gets as far as the range check.
            return arguments[++i];
        };
        if (arg == "--scene") {
            options.scene = value();
            if (options.scene->empty()) throw CommandLineError("invalid value for --scene: ''");
        } else if (arg == "--size") {
            const std::string& size = value();
            const auto x = size.find('x');
            if (x == std::string::npos) throw CommandLineError("invalid value for --size: '" + size + "' (expected WxH)");
            // parseNumber would quote only one half of the size, so its error is replaced by one
            // showing all of it. "800x600x2" splits at the first x and fails on "600x2".
            try {
                options.width = parseNumber<int>("--size", size.substr(0, x), 320, 16384);
                options.height = parseNumber<int>("--size", size.substr(x + 1), 200, 16384);
            } catch (const CommandLineError&) {
                throw CommandLineError("invalid value for --size: '" + size + "' (expected WxH, at least 320x200)");
            }
        } else if (arg == "--fullscreen") {
            options.fullscreen = true;
        } else if (arg == "--data-dir") {
            options.dataDir = value();
            if (options.dataDir->empty()) throw CommandLineError("invalid value for --data-dir: ''");
        } else if (arg == "--mute") {
            options.mute = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--steps") {
            // Zero is accepted: GameSession tests the limit at the end of a frame, so one frame is
            // still run.
            options.steps = parseNumber<long long>("--steps", value(), 0, 1'000'000'000LL);
        } else if (arg == "--seconds") {
            options.seconds = parseNumber<double>("--seconds", value(), 0.0, 1e7);
        } else if (arg == "--autopilot") {
            options.autopilot = true;
        } else if (arg == "--stats") {
            options.stats = true;
        } else if (arg == "--unpaced") {
            options.unpaced = true;
        } else if (arg == "--screenshot") {
            options.screenshot = value();
            if (options.screenshot->empty()) throw CommandLineError("invalid value for --screenshot: ''");
        } else if (arg == "--input") {
            options.input = value();
            if (options.input->empty()) throw CommandLineError("invalid value for --input: ''");
        } else if (arg == "--frames") {
            options.frames = parseNumber<int>("--frames", value(), 1, 1'000'000);
            framesGiven = true;
        } else if (arg == "--seed") {
            // Read as long long because the upper bound does not fit a 32-bit int; the range check
            // then makes the cast lossless.
            options.seed = static_cast<std::uint32_t>(parseNumber<long long>("--seed", value(), 0, 4'294'967'295LL));
        } else if (arg == "--stats-file") {
            options.statsFile = value();
            if (options.statsFile->empty()) throw CommandLineError("invalid value for --stats-file: ''");
        } else if (arg == "--ads") {
            options.ads = value();
            if (options.ads.empty()) throw CommandLineError("invalid value for --ads: ''");
        } else if (arg == "--gles") {
            options.gles = true;
        } else if (arg == "--dpi") {
            options.dpi = parseNumber<float>("--dpi", value(), 40.0f, 2000.0f);
        } else if (arg == "--safe-area") {
            options.safeArea = parseInsets("--safe-area", value());
        } else if (arg == "--record" || arg == "--replay") {
            // emplace returns the string now held in the chosen optional, so one emptiness check
            // serves both options.
            std::string& file = (arg == "--record" ? options.record : options.replay).emplace(value());
            if (file.empty()) throw CommandLineError("invalid value for " + arg + ": ''");
        } else if (arg == "--daily") {
            options.daily = true;
        } else if (arg == "--date") {
            options.date = value();
            // Only the text is kept. GameSession parses it again and uses the result without a
            // test, so a bad day has to be stopped here.
            if (!game::parseCalendarDay(*options.date))
                throw CommandLineError("invalid value for --date: '" + *options.date + "' (expected a day as YYYY-MM-DD)");
        } else if (arg == "--help" || arg == "--version") {
            // Only reached as "--help=...": refused below for its value.
        } else if (!arg.starts_with("-")) {
            throw CommandLineError("unexpected argument: '" + arg + "'");
        } else {
            throw CommandLineError("unknown option: " + arg);
        }
        // An attached value that no branch asked for is an error, as in "--mute=1". In that case i
        // has not moved, so arguments[i] is still the option as typed.
        if (attached && !valueTaken) throw CommandLineError(arg + " takes no value: " + arguments[i]);
    }
    // Frames only count towards a screenshot; alone they would silently do nothing.
    if (framesGiven && !options.screenshot) throw CommandLineError("--frames needs --screenshot");
    // The daily course is the same for everyone, which a chosen seed would contradict. The test is
    // for presence, so "--seed 0" counts as given.
    if (options.daily && options.seed) throw CommandLineError("--daily cannot go with --seed");
    // A replay plays the launch it recorded: what would change that is refused, not ignored.
    if (options.replay && (options.scene || options.seed || options.daily || options.date || options.autopilot ||
                           options.input))
        throw CommandLineError("--replay takes its scene, seed, course and input from the recording");
    // A headless run has no window to fill the screen with.
    if (options.fullscreen && options.headless) throw CommandLineError("--fullscreen cannot go with --headless");
    return options;
}

// Defaults and ranges are written out by hand here: a change to LaunchOptions or to a parseNumber
// bound needs the same change in this text.
std::string usageText() {
    return "usage: tumbleway [options]\n"
           "\n"
           "Roll the ball along an endless course. With no options the main menu opens in a 1280x720 window.\n"
           "An option's value follows it or is joined to it with '=' (--scene=Desert); '--' ends the options.\n"
           "\n"
           "  --scene NAME        start in that scene instead of the first\n"
           "  --size WxH          window size (default 1280x720)\n"
           "  --fullscreen        full screen (not with --headless)\n"
           "  --data-dir DIR      where progress and the leaderboard are kept\n"
           "                      (default $XDG_DATA_HOME/tumbleway or ~/.local/share/tumbleway)\n"
           "  --mute              no sound device\n"
           "  --headless          no window, no GPU, no sound; fixed frame time, as fast as it can\n"
           "  --steps N           end after N physics steps\n"
           "  --seconds S         end after S seconds of game time\n"
           "  --autopilot         a built-in player steers and retries after each game over\n"
           "  --stats             print one JSON line of figures at exit\n"
           "  --unpaced           draw frames as fast as they come, ignoring v-sync and the\n"
           "                      frame-rate setting (for measuring)\n"
           "  --screenshot FILE   render offscreen, write a PNG after --frames N (default 60) and exit;\n"
           "                      the folder of FILE must exist\n"
           "  --frames N          frames to render before the screenshot\n"
           "  --seed N            script the clock and the random source from N (0..4294967295):\n"
           "                      the same seed, scene and options give the same run\n"
           "  --record FILE       write the run's recording (seed, settings, every frame's input) to FILE\n"
           "  --replay FILE       play a recording again, to the same end; saves nothing\n"
           "  --daily             play today's daily course (the same course all day, everywhere)\n"
           "  --date YYYY-MM-DD   the daily course (--daily or the menu's Daily) of that day instead of today's\n"
           "  --stats-file FILE   append one JSON line per finished run to FILE\n"
           "  --input FILE        play a JSON list of timed input events (see the README)\n"
           "  --ads PROFILE       the ad stand-in's behaviour: normal, none (no fill), flaky, slow\n"
           "  --gles              draw through an OpenGL ES 3.0 context (the phones' and browsers' renderer)\n"
           "  --dpi N             the screen's density (40..2000; 160 is one pixel per dp) instead of\n"
           "                      the display's own\n"
           "  --safe-area INSETS  L,T,R,B: keep the interface this many dp from the left, top, right\n"
           "                      and bottom edges, as a phone's cut-outs and rounded corners ask\n"
           "  -h, --help          this text\n"
           "  --version           the version\n"
           "\n"
           "Content is read from content/ next to the program, else ../share/tumbleway, or from\n"
           "$TUMBLEWAY_CONTENT. Each run writes a log (paths, renderer, sound device, warnings) to\n"
           "$XDG_STATE_HOME/tumbleway or ~/.local/state/tumbleway; the last five are kept.\n";
}

}  // namespace app
