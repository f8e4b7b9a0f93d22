#pragma once
// nRandom: the game's random source. Uniform and biased draws; every draw first re-seeds the
// generator from the wall clock's milliseconds, so no two runs play alike.
#include <cstdint>

#include "engine/platform/random.h"

namespace game {

class nRandom {
public:
    // The running seed; starts at the millisecond part of the local time and grows by it per draw.
    static std::int32_t seed;

    // Uniform integer with min <= result < max; equal bounds give min.
    static int get(int min, int max);
    // Uniform float between min and max, both included, bounds in either order.
    static float get(float min, float max);
    // Integer skewed towards max by a bias above 0.5 and towards min below; max is exclusive.
    static int get_biased(int min, int max, float bias);
    // Float skewed the same way; max itself can come out.
    static float get_biased(float min, float max, float bias);

    // The underlying generator, for the few draws that take numbers from it directly.
    static engine::Random& generator();

    // The skew of a uniform u in [0, 1] by `bias` (shared by both biased draws).
    static float biasFraction(float u, float bias);

private:
    static void updateSeed();
};

}  // namespace game
