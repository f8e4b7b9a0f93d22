#include "engine/ui/canvas_scaling.h"

#include <algorithm>
#include <cmath>

namespace engine {

float canvasScaleFactor(glm::vec2 screenSize, glm::vec2 referenceSize, float matchHeight) {
    if (screenSize.x <= 0.0f || screenSize.y <= 0.0f || referenceSize.x <= 0.0f ||
        referenceSize.y <= 0.0f)
        return 1.0f;
    const float blend = std::clamp(matchHeight, 0.0f, 1.0f);
    const float byWidth = std::log2(screenSize.x / referenceSize.x);
    const float byHeight = std::log2(screenSize.y / referenceSize.y);
    return std::exp2(byWidth + (byHeight - byWidth) * blend);
}

}  // namespace engine
