#include "game/player/player_controller.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "game/core/run_conductor.h"
#include "game/core/run_state.h"

namespace game {

void PlayerController::enable() {
    player = runStateOf(*this).main<Player>();
    disabled = !player;
}

void PlayerController::resetSettings() {}

void PlayerController::disable() {}

void PlayerController::onFrame() {
    if (disabled) return;
    // Only in play: the same key also answers the game-over panel (Space retries).
    const RunConductor* run = runStateOf(*this).conductor();
    if (run && run->currentState() != GameState::Game) return;
    Player* ball = player.get();
    if (ball && engine::Input::of(*engine()).actionPressed(engine::InputAction::Jump)) ball->jump();
}

}  // namespace game
