/*
 * Each physics step measures the gap to the target and moves by the whole cells in it, leaving a
 * remainder of less than one cell for later steps.
 */
#include "game/effects/procedural_terrain.h"

#include "engine/core/transform.h"

#include <cmath>

namespace game {

glm::vec2 ProceduralTerrain::floor(float x, float y, float step) {
    return {std::trunc(x / step) * step, std::trunc(y / step) * step};
}

void ProceduralTerrain::onPhysicsStep() {
    if (!target) return;
    const glm::vec3 own = transform().position();
    const glm::vec3 goal = target->position();
    // With cells of 12.904, a gap of 30 gives 25.808 and one of -10 gives 0.
    const glm::vec2 d = floor(goal.x - own.x, goal.z - own.z, gridSize);
    transform().translate(transform().rotation() * glm::vec3(d.x, 0.0f, d.y));
    offset += d;
    if (material) {
        material->setFloat("_X", offset.x);
        material->setFloat("_Z", offset.y);
    }
}

}  // namespace game
