#include "engine/platform/random.h"

#include <cmath>

namespace engine {

std::uint64_t splitMix64(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void Random::seed(std::uint32_t seed) {
    seed_ = seed;
    seeded_[0] = seed;
    made_ = 1;
    drawn_ = 0;
    started_ = true;
}

std::uint32_t Random::next() {
    if (started_) {
        if (drawn_ < kStartDraws) {
            const int k = drawn_++;
            // std::mt19937's seeding, as far as this draw reads.
            for (; made_ <= k + 397; ++made_) {
                const std::uint32_t previous = seeded_[static_cast<std::size_t>(made_ - 1)];
                seeded_[static_cast<std::size_t>(made_)] =
                    1812433253u * (previous ^ (previous >> 30)) + static_cast<std::uint32_t>(made_);
            }
            // Its twist of word k, then its tempering.
            const std::uint32_t y = (seeded_[static_cast<std::size_t>(k)] & 0x80000000u) |
                                    (seeded_[static_cast<std::size_t>(k + 1)] & 0x7fffffffu);
            std::uint32_t z = seeded_[static_cast<std::size_t>(k + 397)] ^ (y >> 1) ^ ((y & 1u) ? 0x9908b0dfu : 0u);
            z ^= z >> 11;
            z ^= (z << 7) & 0x9d2c5680u;
            z ^= (z << 15) & 0xefc60000u;
            z ^= z >> 18;
            return z;
        }
        engine_.seed(seed_);
        engine_.discard(kStartDraws);
        started_ = false;
    }
    return static_cast<std::uint32_t>(engine_());
}

int Random::range(int min, int maxExclusive) {
    if (maxExclusive <= min) {
        return min;
    }
    Bits bits{*this};
    return std::uniform_int_distribution<int>(min, maxExclusive - 1)(bits);
}

float Random::range(float min, float maxInclusive) {
    // std::uniform_real_distribution never yields its upper bound; an integer step over
    // [0, kFloatSteps] reaches both ends.
    Bits bits{*this};
    const std::uint32_t step = std::uniform_int_distribution<std::uint32_t>(0, kFloatSteps)(bits);
    return pointBetween(min, maxInclusive, step);
}

float Random::pointBetween(float min, float max, std::uint32_t step) {
    const float t = static_cast<float>(step) / static_cast<float>(kFloatSteps);  // exact: 2^-24 grid
    return std::lerp(min, max, t);  // exact at both ends, monotonic, no overflow for wide bounds
}

}  // namespace engine
