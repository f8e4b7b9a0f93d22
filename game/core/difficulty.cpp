#include "game/core/difficulty.h"

#include "game/core/game_manager.h"
#include "game/core/n_random.h"
#include "game/core/run_state.h"

namespace game {

float currentDifficulty(engine::Engine& engine) {
    const GameManager* game = RunState::of(engine).main<GameManager>().get();
    return game ? game->GameDifficulty : GameManager::GAME_DIFFICULTY_MIN;
}

int drawGemInterval(int min, int max, float difficulty) { return nRandom::get_biased(min, max + 1, 1.0f - difficulty); }

}  // namespace game
