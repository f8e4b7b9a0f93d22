/*
 * Converts between WAV bytes and 16-bit PCM samples in memory. decodeWav() walks the chunk list
 * once, noting the format fields and where the samples lie, and checks and copies them only after
 * the walk. encodeWav() writes the plain form of the same layout: one format chunk, then one data
 * chunk. Problems found while decoding leave through fail() as an AudioError that starts with the
 * caller's `what`.
 */
#include "engine/audio/wav_file.h"

#include <bit>
#include <cstring>
#include <string>

#include "engine/audio/audio_error.h"

namespace engine {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
constexpr int kMaxSampleRate = 384000;

// Built byte by byte, so the result depends neither on the host's byte order nor on the pointer's
// alignment.
std::uint16_t readU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t readU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
void writeU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void writeU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>((v >> shift) & 0xFF));
}
// The array size of 5 admits only four-letter literals at compile time; the terminating zero is
// not written.
void writeTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}
bool tagIs(const std::uint8_t* p, const char (&tag)[5]) { return std::memcmp(p, tag, 4) == 0; }

[[noreturn]] void fail(std::string_view what, const std::string& problem) {
    throw AudioError(std::string(what) + ": " + problem);
}

}  // namespace

PcmSound decodeWav(std::span<const std::uint8_t> bytes, std::string_view what) {
    if (bytes.size() < 12 || !tagIs(bytes.data(), "RIFF") || !tagIs(bytes.data() + 8, "WAVE"))
        fail(what, "not a RIFF/WAVE file");

    bool haveFormat = false;
    std::uint16_t channels = 0, bitsPerSample = 0;
    std::uint32_t sampleRate = 0;
    const std::uint8_t* data = nullptr;
    std::size_t dataSize = 0;

    std::size_t offset = 12;
    // Needs a whole 8-byte chunk header; fewer bytes left at the end are ignored.
    while (offset + 8 <= bytes.size()) {
        const std::uint8_t* chunk = bytes.data() + offset;
        const std::size_t size = readU32(chunk + 4);
        const std::size_t body = offset + 8;
        // Compared by subtraction, which cannot wrap because the loop condition guarantees body <=
        // bytes.size(). Every later read inside the chunk relies on this check.
        if (size > bytes.size() - body) fail(what, "a chunk runs past the end of the file (truncated?)");
        if (tagIs(chunk, "fmt ")) {
            // The fields read below end 16 bytes into the body, at chunk + 24.
            if (size < 16) fail(what, "format chunk too short");
            std::uint16_t format = readU16(chunk + 8);
            channels = readU16(chunk + 10);
            sampleRate = readU32(chunk + 12);
            bitsPerSample = readU16(chunk + 22);
            if (format == kFormatExtensible) {
                // The sub-format GUID starts with the plain format code.
                if (size < 40) fail(what, "extensible format chunk too short");
                format = readU16(chunk + 8 + 24);
            }
            if (format != kFormatPcm) fail(what, "not PCM (format code " + std::to_string(format) + ")");
            haveFormat = true;
        } else if (tagIs(chunk, "data")) {
            data = chunk + 8;
            dataSize = size;
        }
        // The padding byte is not part of the stored size: a 5-byte body at offset 44 puts the
        // next chunk at 44 + 5 + 1 = 50. A missing pad after the last chunk does no harm, as the
        // offset then merely passes the end.
        offset = body + size + (size & 1);  // chunks are padded to an even length
    }

    // Checked after the walk, so the two chunks may come in either order with unknown ones between
    // them. If a chunk is repeated, the last one counts.
    if (!haveFormat) fail(what, "no format chunk");
    if (!data) fail(what, "no data chunk");
    if (bitsPerSample != 16) fail(what, std::to_string(bitsPerSample) + "-bit samples (only 16-bit is read)");
    if (channels != 1 && channels != 2) fail(what, std::to_string(channels) + " channels (mono or stereo only)");
    if (sampleRate == 0 || sampleRate > kMaxSampleRate)
        fail(what, "sample rate " + std::to_string(sampleRate) + " out of range");
    const std::size_t frameBytes = 2u * channels;
    // The division drops an incomplete last frame: 10 data bytes in stereo, at 4 bytes a frame,
    // give 2 frames.
    const std::size_t frames = dataSize / frameBytes;
    if (frames == 0) fail(what, "no samples");

    PcmSound sound;
    sound.sampleRate = static_cast<int>(sampleRate);
    sound.channels = channels;
    sound.samples.resize(frames * channels);
    // WAV samples are little-endian, so a little-endian host can copy them as they are; others
    // assemble each sample from its bytes.
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(sound.samples.data(), data, sound.samples.size() * 2);
    } else {
        for (std::size_t i = 0; i < sound.samples.size(); ++i)
            sound.samples[i] = static_cast<std::int16_t>(readU16(data + 2 * i));
    }
    return sound;
}

std::vector<std::uint8_t> encodeWav(const PcmSound& sound) {
    const auto dataBytes = static_cast<std::uint32_t>(sound.samples.size() * 2);
    const auto channels = static_cast<std::uint16_t>(sound.channels);
    const auto rate = static_cast<std::uint32_t>(sound.sampleRate);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    writeTag(out, "RIFF");
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36. Three stereo frames are 12 data bytes, so 48 is stored and the
    // output is 56 bytes long.
    writeU32(out, 36 + dataBytes);
    writeTag(out, "WAVE");
    writeTag(out, "fmt ");
    writeU32(out, 16);
    writeU16(out, kFormatPcm);
    writeU16(out, channels);
    writeU32(out, rate);
    // Bytes per second, for example 44100 * 2 * 2 = 176400 for stereo; the next field is the bytes
    // per frame.
    writeU32(out, rate * channels * 2);
    writeU16(out, static_cast<std::uint16_t>(channels * 2));
    writeU16(out, 16);
    writeTag(out, "data");
    writeU32(out, dataBytes);
    // Two bytes a sample keep the data chunk even, so it needs no padding byte.
    for (std::int16_t s : sound.samples) writeU16(out, static_cast<std::uint16_t>(s));
    return out;
}

}  // namespace engine
