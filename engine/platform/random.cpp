#include "engine/platform/random.h"

#include <cmath>

namespace engine {

int Random::range(int min, int maxExclusive) {
    if (maxExclusive <= min) {
        return min;
    }
    return std::uniform_int_distribution<int>(min, maxExclusive - 1)(engine_);
}

float Random::range(float min, float maxInclusive) {
    // std::uniform_real_distribution never yields its upper bound; an integer step over
    // [0, kFloatSteps] reaches both ends.
    const std::uint32_t step = std::uniform_int_distribution<std::uint32_t>(0, kFloatSteps)(engine_);
    return pointBetween(min, maxInclusive, step);
}

float Random::pointBetween(float min, float max, std::uint32_t step) {
    const float t = static_cast<float>(step) / static_cast<float>(kFloatSteps);  // exact: 2^-24 grid
    return std::lerp(min, max, t);  // exact at both ends, monotonic, no overflow for wide bounds
}

}  // namespace engine
