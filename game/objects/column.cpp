/*
 * Builds the stack once, in onStart, from the bottom up, giving the pieces and the gem the
 * column's own parent. Whether a gem goes on top depends on a countdown in the run state that each
 * starting column lowers by one.
 */
#include "game/objects/column.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/core/difficulty.h"
#include "game/core/n_random.h"
#include "game/core/run_state.h"

namespace game {

void Column::onStart() {
    RunState& run = runStateOf(*this);
    if (!run.columnsStarted) {
        // The program run's first spacing starts from 0, so its first column may carry a gem.
        run.columnsUntilGem = drawGemInterval(0, gemIntervalMax, currentDifficulty(*engine()));
        run.columnsStarted = true;
    }
    engine::Transform* parent = transform().parent();
    const glm::vec3 base = transform().localPosition();
    const int count = nRandom::get(1, maxBoxes);
    float height = 0.0f;
    for (int i = 0; i < count; ++i) {
        engine::GameObject* piece = box ? &engine()->instantiate(*box, parent) : nullptr;
        // Sizes are drawn even without a box template, so height still grows and the gem keeps its
        // place.
        const float sx = nRandom::get(0.8f, 1.5f);
        const float sy = nRandom::get(0.4f, 1.0f);
        const float sz = nRandom::get(0.8f, 1.5f);
        const float turn = static_cast<float>(nRandom::get(0, 4)) * 90.0f;
        if (piece) {
            engine::Transform& t = piece->transform();
            t.setLocalScale({sx, sy, sz});
            // The piece sits half its height above the stack so far: heights 0.5 and 0.8 give
            // offsets 0.25 and 0.9.
            t.setLocalPosition(base + glm::vec3(0.0f, height + sy * 0.5f, 0.0f));
            t.setLocalRotation(glm::angleAxis(glm::radians(turn), glm::vec3(0.0f, 1.0f, 0.0f)));
        }
        height += sy;
    }
    run.columnsUntilGem -= 1;
    if (run.columnsUntilGem > 0) return;
    if (gem) {
        engine::GameObject& clone = engine()->instantiate(*gem, parent);
        clone.transform().setLocalPosition(base + glm::vec3(0.0f, height + 0.5f, 0.0f));
    }
    // A draw of 4 leaves the next three columns bare and puts a gem on the fourth.
    run.columnsUntilGem = drawGemInterval(gemIntervalMin, gemIntervalMax, currentDifficulty(*engine()));
}

}  // namespace game
