#pragma once
// ReplayControls: the bar over a run watched again: the "Replay" mark and the watcher's own pause
// and leave. Shown while a run is watched. Its controls answer the player's live input only (the
// frame's taps and keys before the watched run's took their place), so the watched run's
// recorded taps cannot press them, and the player's cannot reach the watched run.
// Keys: P or Space pause and go on, Escape leaves; the window losing focus pauses.
#include <tuple>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"

namespace engine {
struct InputFrame;
}

namespace game {

class ReplayControls : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> bar;
    engine::Ref<engine::GameObject> pauseButton;
    engine::Ref<engine::GameObject> leaveButton;
    engine::Ref<engine::GameObject> pauseIcon;  // shown while the replay goes on
    engine::Ref<engine::GameObject> playIcon;   // shown while it holds still
    // The watched run's own pause button: the player's tap on it pauses the replay (the run's
    // own presses are its recorded ones).
    engine::Ref<engine::GameObject> runPauseButton;

    static constexpr auto fields() {
        using engine::field;
        using R = ReplayControls;
        return std::tuple{field("bar", &R::bar), field("pauseButton", &R::pauseButton),
                          field("leaveButton", &R::leaveButton), field("pauseIcon", &R::pauseIcon),
                          field("playIcon", &R::playIcon), field("runPauseButton", &R::runPauseButton)};
    }

    void onFrame() override;

private:
    // A finger or the mouse came down on `control` this frame (at least 48 dp square).
    bool tapped(const engine::InputFrame& live, const engine::Ref<engine::GameObject>& control) const;
};

}  // namespace game
