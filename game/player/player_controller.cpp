#include "game/player/player_controller.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"

namespace game {

void PlayerController::Enable() {
    player = Player::Main;
    disabled = !player;
}

void PlayerController::ResetSettings() {}

void PlayerController::Disable() {}

void PlayerController::onFrame() {
    if (disabled) return;
    Player* ball = player.get();
    if (ball && engine::Input::of(*engine()).actionPressed(engine::InputAction::Jump)) ball->jump();
}

}  // namespace game
