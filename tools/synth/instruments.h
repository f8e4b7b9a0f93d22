#pragma once

#include <cstdint>
#include <vector>

#include "tools/synth/composer.h"

// The voices of the music: each note or drum stroke rendered as mono samples, tail included.
namespace synth {

// One note held for `seconds`, with its release; velocity in [0, 1].
std::vector<float> renderNote(Instrument instrument, double frequencyHz, double seconds, float velocity,
                              std::uint64_t seed, int sampleRate);

// One drum stroke; velocity in [0, 1].
std::vector<float> renderDrum(Drum drum, float velocity, std::uint64_t seed, int sampleRate);

}  // namespace synth
