#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace synth {

// Every clip the generator writes uses this rate.
inline constexpr int kSampleRate = 44100;

// A rendered sound: float samples in [-1, 1], interleaved when stereo.
struct Clip {
    std::string name;  // file name without extension, e.g. "jump"
    int channels = 1;  // 1 for effects, 2 for music
    int sampleRate = kSampleRate;
    std::vector<float> samples;  // frames() * channels values

    // Number of sample frames (one value per channel each).
    std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
    // Length in seconds.
    double seconds() const { return static_cast<double>(frames()) / sampleRate; }
};

}  // namespace synth
