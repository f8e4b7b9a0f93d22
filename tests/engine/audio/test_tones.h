#pragma once
// Small sounds made in the test itself, so no fixture file is needed.
#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "engine/audio/audio_clip.h"

namespace engine::testing {

// A sine tone of `seconds` at `frequency`, at half of full scale.
inline PcmSound tone(double seconds, int sampleRate = 8000, int channels = 1, double frequency = 440.0) {
    PcmSound sound;
    sound.sampleRate = sampleRate;
    sound.channels = channels;
    const auto frames = static_cast<std::size_t>(seconds * sampleRate);
    for (std::size_t i = 0; i < frames; ++i) {
        const double value = 16000.0 * std::sin(2.0 * std::numbers::pi * frequency * static_cast<double>(i) / sampleRate);
        for (int c = 0; c < channels; ++c) sound.samples.push_back(static_cast<std::int16_t>(value));
    }
    return sound;
}

inline std::shared_ptr<AudioClip> toneClip(double seconds, std::string name = "tone") {
    return std::make_shared<AudioClip>(std::move(name), tone(seconds));
}

}  // namespace engine::testing
