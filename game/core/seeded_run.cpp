#include "game/core/seeded_run.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/platform/clock.h"
#include "engine/platform/random.h"
#include "game/core/n_random.h"

namespace game {

namespace {

// The scripted calendar starts on this day; a run of a few weeks never leaves January.
engine::LocalTime scriptedDate(double elapsedSeconds) {
    // Negative time counts as 0. 90061 seconds give day 2, 01:01:01; from day 31 on the day stays
    // put while the time of day keeps wrapping.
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

void scriptRandomFromSeed(std::uint32_t seed, bool courseAlikeEveryRun) {
    nRandom::feedFromSeed(seed);
    std::uint64_t state = std::uint64_t{seed} ^ 0xC0DE5EEDC0DE5EEDull;
    nRandom::seedCourse(static_cast<std::uint32_t>(engine::splitMix64(state) >> 32), courseAlikeEveryRun);
}

void scriptRunFromSeed(engine::Engine& engine, std::uint32_t seed) {
    scriptRandomFromSeed(seed);
    // The source owns `state` and advances it on each read, so the milliseconds depend on how many
    // reads came before, not on elapsed time.
    engine::Clock::application().setSource([&engine, state = std::uint64_t{seed}]() mutable {
        engine::LocalTime t = scriptedDate(engine.time().realtimeSinceStartup());
        t.millisecond = static_cast<int>(engine::splitMix64(state) % 1000u);
        return t;
    });
}

std::uint32_t seedFromClock() {
    std::uint64_t state = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) ^
                          static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return static_cast<std::uint32_t>(engine::splitMix64(state) >> 32);
}

std::uint32_t standInSeed(std::uint32_t seed) {
    // Apart from the clock's sequence, which starts from the seed itself.
    std::uint64_t state = std::uint64_t{seed} ^ 0x5EED5EED5EED5EEDull;
    return static_cast<std::uint32_t>(engine::splitMix64(state) >> 32);
}

}  // namespace game
