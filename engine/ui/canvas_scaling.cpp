/*
 * Works out how many screen pixels one canvas unit takes, either the smaller of the two axis
 * factors or a blend of both; a size that is not positive gives 1.
 */
#include "engine/ui/canvas_scaling.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
bool scalable(glm::vec2 screenSize, glm::vec2 referenceSize) {
    return screenSize.x > 0.0f && screenSize.y > 0.0f && referenceSize.x > 0.0f && referenceSize.y > 0.0f;
}
}  // namespace

float canvasExpandFactor(glm::vec2 screenSize, glm::vec2 referenceSize) {
    if (!scalable(screenSize, referenceSize)) return 1.0f;
    return std::min(screenSize.x / referenceSize.x, screenSize.y / referenceSize.y);
}

float canvasScaleFactor(glm::vec2 screenSize, glm::vec2 referenceSize, float matchHeight) {
    if (!scalable(screenSize, referenceSize)) return 1.0f;
    const float blend = std::clamp(matchHeight, 0.0f, 1.0f);
    // Blending logarithms balances opposite factors: 2 and 0.5 at a blend of 0.5 give 1, where a
    // plain average would give 1.25.
    const float byWidth = std::log2(screenSize.x / referenceSize.x);
    const float byHeight = std::log2(screenSize.y / referenceSize.y);
    return std::exp2(byWidth + (byHeight - byWidth) * blend);
}

}  // namespace engine
