#pragma once
// GameApp: start-up, the main loop and shut-down of the tumbleway program.
#include "app/command_line.h"

namespace app {

class GameApp {
public:
    explicit GameApp(LaunchOptions options) : options_(std::move(options)) {}
    // Runs until the player quits or a run limit is reached; returns the exit status.
    int run();

private:
    LaunchOptions options_;
};

}  // namespace app
