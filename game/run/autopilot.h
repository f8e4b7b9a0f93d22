#pragma once
// The built-in player of `--autopilot`: steers the ball through the active control scheme's own
// input (the joystick widget or the tilt reading), reads the course ahead with physics queries,
// jumps the gaps it can clear and presses Retry a second after each game over.
namespace engine {
class Engine;
}

namespace game {

// Starts the autopilot in `engine`; it keeps playing across retries and scene loads.
void enableAutopilot(engine::Engine& engine);

}  // namespace game
