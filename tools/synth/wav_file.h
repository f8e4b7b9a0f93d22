#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

// The RIFF/WAVE container for 16-bit PCM, as the game's clip loader reads it.
namespace synth {

// Bytes of a canonical 16-bit PCM WAV file (44-byte header, then little-endian samples).
std::vector<std::uint8_t> encodeWav(const std::vector<std::int16_t>& interleaved, int channels, int sampleRate);

// Write the encoded clip to path; throws std::runtime_error naming the path on failure.
void writeWav(const std::filesystem::path& path, const std::vector<std::int16_t>& interleaved, int channels,
              int sampleRate);

}  // namespace synth
