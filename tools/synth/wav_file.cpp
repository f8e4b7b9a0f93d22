/*
 * Builds the whole WAV image in memory, header fields first and samples after, through small
 * helpers that append to one byte vector, so the order of the calls is the file layout; writing to
 * disk starts only once encoding has succeeded.
 */
#include "tools/synth/wav_file.h"

#include <stdexcept>

#include "tools/synth/file_bytes.h"

namespace synth {

namespace {

// Appends exactly four characters and no terminator, so a three-letter tag needs its trailing
// space.
void putText(std::vector<std::uint8_t>& out, const char* text) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(text[i]));
}

void put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

// Low half first keeps the value little-endian: 44100 (0xAC44) becomes 44 AC 00 00.
void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

}  // namespace

std::vector<std::uint8_t> encodeWav(const std::vector<std::int16_t>& interleaved, int channels, int sampleRate) {
    if (channels < 1 || sampleRate < 1) throw std::invalid_argument("a WAV file needs at least one channel and a rate");
    const auto dataBytes = static_cast<std::uint32_t>(interleaved.size() * 2);
    const auto blockAlign = static_cast<std::uint32_t>(channels * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    putText(out, "RIFF");
    // Counts the bytes after this field: the 44-byte header less its first 8, plus the samples.
    put32(out, 36 + dataBytes);
    putText(out, "WAVE");
    putText(out, "fmt ");
    put32(out, 16);  // size of the format chunk
    put16(out, 1);   // integer PCM
    put16(out, static_cast<std::uint32_t>(channels));
    put32(out, static_cast<std::uint32_t>(sampleRate));
    put32(out, static_cast<std::uint32_t>(sampleRate) * blockAlign);
    put16(out, blockAlign);
    put16(out, 16);  // bits per sample
    putText(out, "data");
    put32(out, dataBytes);
    // The cast keeps the two's-complement bits: -2 becomes 0xFFFE, stored as FE FF.
    for (const std::int16_t sample : interleaved) put16(out, static_cast<std::uint16_t>(sample));
    return out;
}

void writeWav(const std::filesystem::path& path, const std::vector<std::int16_t>& interleaved, int channels,
              int sampleRate) {
    writeBytes(path, encodeWav(interleaved, channels, sampleRate));
}

}  // namespace synth
