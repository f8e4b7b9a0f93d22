#include "game/objects/gem_activator.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "game/core/difficulty.h"
#include "game/core/n_random.h"

namespace game {

void GemActivator::onCreate() { startRoutine(enableGems()); }

engine::Routine GemActivator::enableGems() {
    const int candidates = static_cast<int>(gems.size());
    const float difficulty = currentDifficulty(*engine());
    // The top is exclusive: at most gemMax, and at most one less than the candidates.
    const int gemAmount = nRandom::biased(gemMin, std::min(gemMax + 1, candidates), 1.0f - difficulty);
    int gemCounter = 0;
    int tries = 0;
    // Without candidates there is nothing to pick from, whatever the bounds say.
    if (candidates == 0) co_return;
    for (;;) {
        if (gemCounter >= gemAmount) co_return;
        engine::GameObject* pick = gems[static_cast<std::size_t>(nRandom::get(0, candidates))].get();
        if (pick && !pick->activeSelf()) {
            pick->setActive(true);
            gemCounter += 1;
        }
        tries += 1;
        if (tries >= maxTries) co_return;
        co_await wffu;
    }
}

}  // namespace game
