#include "game/core/seeded_run.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/platform/clock.h"
#include "game/core/n_random.h"

namespace game {

namespace {

// SplitMix64: a small, well-mixed sequence, so neighbouring seeds give unrelated courses.
std::uint64_t splitMix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The scripted calendar starts on this day; a run of a few weeks never leaves January.
engine::LocalTime scriptedDate(double elapsedSeconds) {
    const auto seconds = static_cast<long long>(std::floor(std::max(0.0, elapsedSeconds)));
    engine::LocalTime t;
    t.year = 2026;
    t.month = 1;
    t.day = 1 + static_cast<int>(std::min(30LL, seconds / 86400));
    t.hour = static_cast<int>(seconds / 3600 % 24);
    t.minute = static_cast<int>(seconds / 60 % 60);
    t.second = static_cast<int>(seconds % 60);
    return t;
}

}  // namespace

void scriptRunFromSeed(engine::Engine& engine, std::uint32_t seed) {
    nRandom::seed = static_cast<std::int32_t>(seed);
    nRandom::generator().seed(seed);
    engine::Clock::application().setSource([&engine, state = std::uint64_t{seed}]() mutable {
        engine::LocalTime t = scriptedDate(engine.time().realtimeSinceStartup());
        t.millisecond = static_cast<int>(splitMix(state) % 1000u);
        return t;
    });
}

std::uint32_t standInSeed(std::uint32_t seed) {
    // Apart from the clock's sequence, which starts from the seed itself.
    std::uint64_t state = std::uint64_t{seed} ^ 0x5EED5EED5EED5EEDull;
    return static_cast<std::uint32_t>(splitMix(state) >> 32);
}

}  // namespace game
