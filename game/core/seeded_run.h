#pragma once
// Replayable runs: the game's random sources (and, for a scripted run, the clock it reads)
// started from one number, so that the same seed, scene and input play the same run step for step.
#include <cstdint>

namespace engine {
class Engine;
}

namespace game {

// Play's and the course's random sources start from `seed` (the course's from a number derived
// from it); `courseAlikeEveryRun`: every run of the session gets the same course (the daily
// course). The clock stays as it is.
void scriptRandomFromSeed(std::uint32_t seed, bool courseAlikeEveryRun = false);

// scriptRandomFromSeed, and from now on the application clock reads a fixed calendar date
// advanced by `engine`'s real time, with a millisecond part drawn from a sequence seeded by
// `seed`. Main thread only; the clock keeps a reference to `engine`.
void scriptRunFromSeed(engine::Engine& engine, std::uint32_t seed);

// A seed for a run nobody gave one: from the system clock's finest reading.
std::uint32_t seedFromClock();

// The seed of the service stand-ins' own draws (an ad's fill, failures, lost shows) in a run
// scripted from `seed`: derived from it, unlike the course's draws, so that the same seed
// replays them as well.
std::uint32_t standInSeed(std::uint32_t seed);

}  // namespace game
