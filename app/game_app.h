#pragma once
// GameApp: start-up, the main loop and shut-down of the tumbleway program.
#include "app/command_line.h"

namespace engine {
class LogFile;
}

namespace app {

class GameApp {
public:
    // `log` (may be null) receives where things were found and what draws and sounds.
    explicit GameApp(LaunchOptions options, engine::LogFile* log = nullptr) : options_(std::move(options)), log_(log) {}
    // Runs until the player quits or a run limit is reached; returns the exit status.
    int run();

private:
    LaunchOptions options_;
    engine::LogFile* log_;
};

}  // namespace app
