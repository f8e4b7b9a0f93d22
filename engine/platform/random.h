#pragma once

#include <array>
#include <cstdint>
#include <random>

namespace engine {

// SplitMix64: advances `state` and gives a well-mixed 64-bit number, so that neighbouring seeds
// start unrelated sequences.
std::uint64_t splitMix64(std::uint64_t& state);

// The re-seedable uniform generator (Mersenne Twister behind standard distributions).
// Not shared between threads.
//
// The game re-seeds before nearly every draw, and seeding a Mersenne Twister and taking its first
// number costs its whole 624-word state twice over (some 15,000 instructions). The first draws
// after a seed are worked out from the part of the seeded state they depend on instead, and a
// full generator takes over from the 228th: the numbers are std::mt19937's, bit for bit.
class Random {
public:
    // Float draws pick one of this many + 1 evenly spaced points, both bounds included.
    static constexpr std::uint32_t kFloatSteps = 1u << 24;

    // A generator seeded with `seed`.
    explicit Random(std::uint32_t seed = 5489u) { this->seed(seed); }

    // Restarts the sequence: the same seed gives the same draws.
    void seed(std::uint32_t seed);
    // Uniform integer with min <= result < maxExclusive; min when maxExclusive <= min.
    int range(int min, int maxExclusive);
    // Uniform float between the bounds, both reachable; the bounds may come in either order.
    float range(float min, float maxInclusive);
    // Uniform float in [0, 1], both ends included.
    float value() { return range(0.0f, 1.0f); }

    // The float draw's point `step` of kFloatSteps between min and max: exactly min at 0 and
    // exactly max at kFloatSteps.
    static float pointBetween(float min, float max, std::uint32_t step);

    // The next 32 random bits: what std::mt19937 seeded alike would give.
    std::uint32_t next();

private:
    // Draws after a seed that come from the seeded words alone (the twist of word k reads words
    // k, k + 1 and k + 397, all still as seeded while k + 397 < 624).
    static constexpr int kStartDraws = 624 - 397;

    // The standard distributions' view of next().
    struct Bits {
        using result_type = std::mt19937::result_type;
        static constexpr result_type min() { return 0; }
        static constexpr result_type max() { return 0xffffffffu; }
        result_type operator()() { return random.next(); }
        Random& random;
    };

    std::uint32_t seed_ = 0;
    std::array<std::uint32_t, 624> seeded_{};  // the seeded state, made up to `made_`
    int made_ = 0;
    int drawn_ = 0;        // draws since the seed
    bool started_ = true;  // draws still come from the seeded words
    std::mt19937 engine_;  // takes over after kStartDraws draws
};

}  // namespace engine
