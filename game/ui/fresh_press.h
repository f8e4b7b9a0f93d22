#pragma once
// FreshPress: tells a deliberate press of an action from one that was already on its way when a
// panel appeared. A jump held (or pressed in the same frame) as the game-over panel opens must
// not retry the run the player has not seen end; a key pressed after the panel opened, or any
// press once it has been shown for a moment, counts.
#include "engine/input/input.h"

namespace game {

class FreshPress {
public:
    // Seconds after which even a press of a key held since the panel appeared counts.
    static constexpr double kSettleSeconds = 0.4;

    // The panel appears now (real time `now`).
    void arm(const engine::Input& input, engine::InputAction action, double now) {
        armedAt_ = now;
        heldSinceArmed_ = input.actionHeld(action) || input.actionPressed(action);
    }
    // Call once a frame: true when `action` was pressed this frame and the press counts.
    bool pressed(const engine::Input& input, engine::InputAction action, double now) {
        const bool press = input.actionPressed(action);
        if (heldSinceArmed_ && !press && !input.actionHeld(action)) heldSinceArmed_ = false;
        return press && (!heldSinceArmed_ || now - armedAt_ >= kSettleSeconds);
    }

private:
    double armedAt_ = -1.0e9;
    bool heldSinceArmed_ = false;
};

}  // namespace game
