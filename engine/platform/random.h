#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The re-seedable uniform generator (Mersenne Twister behind standard distributions).
// Not shared between threads.
class Random {
public:
    // Float draws pick one of this many + 1 evenly spaced points, both bounds included.
    static constexpr std::uint32_t kFloatSteps = 1u << 24;

    // A generator seeded with `seed`.
    explicit Random(std::uint32_t seed = 5489u) : engine_(seed) {}

    // Restarts the sequence: the same seed gives the same draws.
    void seed(std::uint32_t seed) { engine_.seed(seed); }
    // Uniform integer with min <= result < maxExclusive; min when maxExclusive <= min.
    int range(int min, int maxExclusive);
    // Uniform float between the bounds, both reachable; the bounds may come in either order.
    float range(float min, float maxInclusive);
    // Uniform float in [0, 1], both ends included.
    float value() { return range(0.0f, 1.0f); }

    // The float draw's point `step` of kFloatSteps between min and max: exactly min at 0 and
    // exactly max at kFloatSteps.
    static float pointBetween(float min, float max, std::uint32_t step);

private:
    std::mt19937 engine_;
};

}  // namespace engine
