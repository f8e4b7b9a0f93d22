#pragma once
// The run's difficulty at the moment of a draw: what generators and hazards bias their draws by.
#include "game/core/game_manager.h"

namespace game {

// GameManager.Instance's GameDifficulty, or the start difficulty when no game manager lives.
inline float currentDifficulty() {
    return GameManager::Instance ? GameManager::Instance->GameDifficulty : GameManager::GAME_DIFFICULTY_MIN;
}

}  // namespace game
