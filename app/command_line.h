#pragma once
// The command line of the tumbleway program.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/screen_metrics.h"

namespace app {

struct LaunchOptions {
    std::optional<std::string> scene;       // --scene NAME
    int width = 1280;                       // --size WxH
    int height = 720;
    bool fullscreen = false;                // --fullscreen
    std::optional<std::string> dataDir;     // --data-dir DIR
    bool mute = false;                      // --mute
    bool headless = false;                  // --headless
    std::optional<long long> steps;         // --steps N
    std::optional<double> seconds;          // --seconds S
    bool autopilot = false;                 // --autopilot
    bool stats = false;                     // --stats
    bool unpaced = false;                   // --unpaced
    std::optional<std::string> screenshot;  // --screenshot FILE
    int frames = 60;                        // --frames N
    std::optional<std::uint32_t> seed;      // --seed N
    std::optional<std::string> statsFile;   // --stats-file FILE
    std::optional<std::string> input;       // --input FILE
    std::string ads = "normal";              // --ads PROFILE
    bool gles = false;                      // --gles
    std::optional<float> dpi;               // --dpi N
    std::optional<engine::ScreenInsets> safeArea;  // --safe-area L,T,R,B (dp)
    std::optional<std::string> record;      // --record FILE
    std::optional<std::string> replay;      // --replay FILE
    bool daily = false;                     // --daily
    std::optional<std::string> date;        // --date YYYY-MM-DD
    bool help = false;
    bool version = false;

    bool operator==(const LaunchOptions&) const = default;
};

// A bad argument; the message names it.
class CommandLineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

LaunchOptions parseCommandLine(const std::vector<std::string>& arguments);
std::string usageText();

}  // namespace app
