/*
 * Tints the target once, on creation, scaling red, green and blue but not alpha; without a target
 * or palette it draws nothing.
 */
#include "game/course/grid_tile_tint.h"

#include "game/core/n_random.h"

namespace game {

void GridTileTint::onCreate() {
    if (!target || palette.empty()) return;
    const int pick = nRandom::get(0, static_cast<int>(palette.size()));
    const float brightness = 1.0f + nRandom::get(-brightnessRange, brightnessRange);
    glm::vec4 colour = palette[static_cast<std::size_t>(pick)];
    colour = glm::vec4(glm::vec3(colour) * brightness, colour.a);
    engine::PropertyBlock block;
    // Reads the current block first so its other properties survive.
    target->getPropertyBlock(block);
    block.setColor("_Color", colour);
    target->setPropertyBlock(block);
}

}  // namespace game
