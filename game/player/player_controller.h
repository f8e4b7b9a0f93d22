#pragma once
// PlayerController: the base of the control schemes. The settings screen activates one scheme and
// calls Enable on it; from then on the scheme steers the ball on every physics step.
#include <tuple>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "game/player/player.h"

namespace game {

class PlayerController : public engine::Behaviour {
public:
    engine::Ref<Player> player;
    bool disabled = true;  // no ball to steer

    // Takes the live ball; called after the scheme's object has been activated.
    virtual void enable();
    // Restores the scheme's own defaults, applies and stores them.
    virtual void resetSettings();
    // Called before the settings screen deactivates the scheme.
    virtual void disable();

    // The desktop's jump key (Space, a gamepad button) stands in for the on-screen jump button.
    void onFrame() override;

protected:
    PlayerController() = default;
};

}  // namespace game
