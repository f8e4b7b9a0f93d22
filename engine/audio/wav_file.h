#pragma once
// Reading and writing 16-bit PCM WAV data.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

// Interleaved 16-bit samples with their rate and channel count.
struct PcmSound {
    int sampleRate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples;

    // Number of sample frames (one sample per channel each).
    std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
};

// Decodes a RIFF/WAVE file of 16-bit PCM (plain or extensible format), mono or stereo.
// Throws AudioError naming `what` (usually the file name) when the data is not such a file.
PcmSound decodeWav(std::span<const std::uint8_t> bytes, std::string_view what);

// Encodes samples as a plain 16-bit PCM WAV file.
std::vector<std::uint8_t> encodeWav(const PcmSound& sound);

}  // namespace engine
