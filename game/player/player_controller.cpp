#include "game/player/player_controller.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "game/core/scene_manager.h"

namespace game {

void PlayerController::Enable() {
    player = Player::Main;
    disabled = !player;
}

void PlayerController::ResetSettings() {}

void PlayerController::Disable() {}

void PlayerController::onFrame() {
    if (disabled) return;
    // Only in play: the same key also answers the game-over panel (Space retries).
    if (SceneManager::Main && SceneManager::Main->gameState != SceneManager::GAME) return;
    Player* ball = player.get();
    if (ball && engine::Input::of(*engine()).actionPressed(engine::InputAction::Jump)) ball->jump();
}

}  // namespace game
