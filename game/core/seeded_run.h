#pragma once
// Replayable runs: the clock the game reads and its random source, both scripted from one
// number, so that the same seed, scene and options play the same course step for step.
#include <cstdint>

namespace engine {
class Engine;
}

namespace game {

// From now on the application clock reads a fixed calendar date advanced by `engine`'s real
// time, with a millisecond part drawn from a sequence seeded by `seed`; the random source
// restarts from `seed`. Main thread only; the clock keeps a reference to `engine`.
void scriptRunFromSeed(engine::Engine& engine, std::uint32_t seed);

// The seed of the service stand-ins' own draws (an ad's fill, failures, lost shows) in a run
// scripted from `seed`: derived from it, unlike the course's draws, so that the same seed
// replays them as well.
std::uint32_t standInSeed(std::uint32_t seed);

}  // namespace game
