#pragma once

#include <cstddef>
#include <vector>

#include "tools/synth/dsp.h"

// Struck objects as sums of ringing modes, and the short noise that excites them.
namespace synth {

// One resonance of a struck object.
struct Mode {
    double frequencyHz;   // partials above the audible band are skipped
    double amplitude;     // start amplitude
    double decaySeconds;  // time to fall to 1/e
};

// Add damped sine modes starting at frame `start`; each rings until it is 80 dB down or the buffer ends.
// With `wrap`, what runs past the end continues at the start (for loops). The attack is a short
// raised-cosine rise: a strike without a broadband click.
void addModes(std::vector<float>& out, std::size_t start, const std::vector<Mode>& modes, double gain, int sampleRate,
              bool wrap = false, double attackSeconds = 0.0004);

// Shape of a noise burst: band, attack and exponential decay.
struct NoiseBurst {
    double lowHz;          // high-pass corner
    double highHz;         // low-pass corner
    double attackSeconds;  // rise time
    double decaySeconds;   // time to fall to 1/e after the rise
};

// Add one band-limited noise burst at frame `start`, rendered until 80 dB down.
void addNoiseBurst(std::vector<float>& out, std::size_t start, const NoiseBurst& burst, double gain, Random& random,
                   int sampleRate, bool wrap = false);

}  // namespace synth
