#include "game/core/n_random.h"

#include <cmath>

#include "engine/platform/clock.h"

namespace game {

std::int32_t nRandom::seed = engine::Clock::application().millisecond();

engine::Random& nRandom::generator() {
    static engine::Random random;
    return random;
}

void nRandom::updateSeed() {
    // 32-bit wrap-around: add as unsigned, keep the bits.
    const auto grown =
        static_cast<std::uint32_t>(seed) + static_cast<std::uint32_t>(engine::Clock::application().millisecond());
    seed = static_cast<std::int32_t>(grown);
    generator().seed(grown);
}

int nRandom::get(int min, int max) {
    updateSeed();
    return generator().range(min, max);
}

float nRandom::get(float min, float max) {
    updateSeed();
    return generator().range(min, max);
}

float nRandom::biasFraction(float u, float bias) {
    // Below 0.5 the draw leans to min, from 0.5 on to max; the mean jumps from 1/3 to 2/3 there.
    if (bias < 0.5f) return 1.0f - std::pow(1.0f - u, bias);
    return std::pow(u, 1.0f - bias);
}

int nRandom::get_biased(int min, int max, float bias) {
    if (min == max) return max;
    updateSeed();
    // 0.9999 rather than 1 keeps max out of reach for every bias inside (0, 1).
    const float u = generator().range(0.0f, 0.9999f);
    const float f = biasFraction(u, bias);
    return static_cast<int>(static_cast<float>(min) + f * static_cast<float>(max - min));
}

float nRandom::get_biased(float min, float max, float bias) {
    if (min == max) return min;
    updateSeed();
    const float u = generator().range(0.0f, 1.0f);
    return min + (max - min) * biasFraction(u, bias);
}

}  // namespace game
