/*
 * Reads the run's difficulty from its game manager and draws gem spacing biased by such a value.
 */
#include "game/core/difficulty.h"

#include "game/core/game_manager.h"
#include "game/core/n_random.h"
#include "game/core/run_state.h"

namespace game {

float currentDifficulty(engine::Engine& engine) {
    const GameManager* game = RunState::of(engine).main<GameManager>().get();
    return game ? game->gameDifficulty : GameManager::kGameDifficultyMin;
}

// The integer draw never reaches its upper bound, hence max + 1. Difficulty 0.1 gives bias 0.9,
// leaning to max; 0.7 gives 0.3, leaning to min.
int drawGemInterval(int min, int max, float difficulty) { return nRandom::biased(min, max + 1, 1.0f - difficulty); }

}  // namespace game
