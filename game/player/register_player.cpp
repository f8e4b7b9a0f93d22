/*
 * Ties text names to the player component classes and to the methods that interface controls can
 * call. The names are lookup keys independent of the C++ identifiers, so renaming a class or
 * method leaves them as they are, while editing a string breaks whatever refers to it.
 */
#include "engine/core/component_registry.h"
#include "engine/ui/ui_call.h"
#include "game/player/game_camera.h"
#include "game/player/ghost.h"
#include "game/player/joystick.h"
#include "game/player/player.h"
#include "game/player/player_controller_acceleration.h"
#include "game/player/player_controller_joystick.h"
#include "game/player/rolling_sound.h"
#include "game/register.h"

namespace game {

void registerPlayerComponents() {
    using engine::ComponentRegistry;
    using engine::UiActions;
    ComponentRegistry::add<Player>("Player");
    // The two schemes are registered but their base PlayerController is not: its constructor is
    // protected, so it cannot be created by itself.
    ComponentRegistry::add<PlayerControllerAcceleration>("PlayerController_Acceleration");
    ComponentRegistry::add<PlayerControllerJoystick>("PlayerController_Joystick");
    ComponentRegistry::add<Joystick>("Joystick");
    ComponentRegistry::add<GameCamera>("GameCamera");
    ComponentRegistry::add<RollingSound>("RollingSound");
    ComponentRegistry::add<Ghost>("Ghost");

    // What the options panels and jump buttons may be bound to.
    using Tilt = PlayerControllerAcceleration;
    using Stick = PlayerControllerJoystick;
    UiActions::add("PlayerController_Acceleration.ChangeAcceleration", &Tilt::changeAcceleration);
    UiActions::add("PlayerController_Acceleration.Calibrate", &Tilt::calibrate);
    UiActions::add("PlayerController_Acceleration.ClearCalibration", &Tilt::clearCalibration);
    // PlayerController declares no jump(), so each scheme registers its own, here and below.
    UiActions::add("PlayerController_Acceleration.Jump", &Tilt::jump);
    UiActions::add("PlayerController_Joystick.ChangeOpaque", &Stick::changeOpaque);
    UiActions::add("PlayerController_Joystick.ChangeJoystickScale", &Stick::changeJoystickScale);
    UiActions::add("PlayerController_Joystick.ChangeIsDynamic", &Stick::changeIsDynamic);
    UiActions::add("PlayerController_Joystick.Jump", &Stick::jump);
}

}  // namespace game
