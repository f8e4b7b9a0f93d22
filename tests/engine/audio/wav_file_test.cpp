/*
 * Checks the WAV reader and writer on byte arrays held in memory. Sounds from test_tones.h are
 * encoded, and the bytes are then decoded as they are, rebuilt with other chunks, or damaged at
 * fixed offsets of the plain 44-byte header. A damaged file must end in an AudioError that carries
 * the name given to decodeWav(). The last test covers the length of a clip and the loading of a
 * missing file.
 */
#include "engine/audio/wav_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_error.h"
#include "test_tones.h"

namespace engine {
namespace {

// Overwrites two bytes in place, low byte first as WAV stores them. The vector must already reach
// past at + 1.
void putU16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t v) {
    bytes[at] = static_cast<std::uint8_t>(v & 0xFF);
    bytes[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void putU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF);
}

TEST(WavFile, EncodedSoundDecodesToTheSameSamples) {
    const PcmSound original = testing::tone(0.05, 22050, 2);
    const PcmSound decoded = decodeWav(encodeWav(original), "round trip");
    EXPECT_EQ(decoded.sampleRate, 22050);
    EXPECT_EQ(decoded.channels, 2);
    // 16-bit PCM is stored without loss, so the samples must be equal, not just close.
    EXPECT_EQ(decoded.samples, original.samples);
}

TEST(WavFile, ReadsExtensibleFormatAndSkipsUnknownOddSizedChunks) {
    const PcmSound original = testing::tone(0.01);
    std::vector<std::uint8_t> plain = encodeWav(original);
    // Rebuild as: RIFF, WAVE, an odd-sized "LIST" chunk (padded), a 40-byte extensible "fmt ", data.
    std::vector<std::uint8_t> bytes(plain.begin(), plain.begin() + 12);
    // The size field says 3, without the padding byte. A reader that skipped just three bytes
    // would look for the next chunk one byte too early.
    const std::uint8_t list[] = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    bytes.insert(bytes.end(), std::begin(list), std::end(list));
    // Eight bytes of chunk header and 40 of content.
    std::vector<std::uint8_t> format(48, 0);
    std::memcpy(format.data(), "fmt ", 4);
    putU32(format, 4, 40);
    std::memcpy(format.data() + 8, plain.data() + 20, 16);  // the plain format fields
    // Must follow the copy above, which brought the plain format tag to this place.
    putU16(format, 8, 0xFFFE);
    putU16(format, 24, 22);
    putU16(format, 32, 1);  // sub-format: PCM
    bytes.insert(bytes.end(), format.begin(), format.end());
    // In the plain file the data chunk begins at 36: 12 bytes of RIFF header and 24 of "fmt ".
    bytes.insert(bytes.end(), plain.begin() + 36, plain.end());
    // The RIFF size leaves out its own first eight bytes and can be set only now that the length
    // is final.
    putU32(bytes, 4, static_cast<std::uint32_t>(bytes.size() - 8));

    const PcmSound decoded = decodeWav(bytes, "extensible");
    EXPECT_EQ(decoded.channels, 1);
    EXPECT_EQ(decoded.samples, original.samples);
}

TEST(WavFile, BrokenFilesGiveAnErrorNamingTheFile) {
    const std::vector<std::uint8_t> good = encodeWav(testing::tone(0.01));
    struct Case {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> damage;
    };
    // Offsets in the plain header: format tag 20, channels 22, sample rate 24, bits per sample 34,
    // data size 40.
    const Case cases[] = {
        {"empty", [](auto& b) { b.clear(); }},
        {"not riff", [](auto& b) { b[0] = 'X'; }},
        {"truncated data", [](auto& b) { b.resize(b.size() - 10); }},
        {"8-bit", [](auto& b) { putU16(b, 34, 8); }},
        {"three channels", [](auto& b) { putU16(b, 22, 3); }},
        {"compressed", [](auto& b) { putU16(b, 20, 2); }},
        {"zero rate", [](auto& b) { putU32(b, 24, 0); }},
        {"no samples", [](auto& b) { b.resize(44); putU32(b, 40, 0); }},
        {"no data chunk", [](auto& b) { b.resize(36); }},
    };
    for (const Case& c : cases) {
        // A fresh copy, so that one case's damage does not reach the next.
        std::vector<std::uint8_t> bytes = good;
        c.damage(bytes);
        try {
            decodeWav(bytes, "audio/broken.wav");
            ADD_FAILURE() << c.what << ": decoded without an error";
        } catch (const AudioError& error) {
            EXPECT_NE(std::string(error.what()).find("audio/broken.wav"), std::string::npos) << c.what;
        }
    }
}

TEST(AudioClip, LengthFollowsFramesAndRate) {
    const auto clip = std::make_shared<AudioClip>("stereo", testing::tone(0.5, 16000, 2));
    // Frames count one sample per channel: 0.5 s at 16000 is 8000 frames, though the stereo clip
    // holds 16000 samples.
    EXPECT_EQ(clip->frames(), 8000u);
    EXPECT_DOUBLE_EQ(clip->length(), 0.5);
    EXPECT_THROW(AudioClip::loadFile("/nonexistent/clip.wav", "missing"), AudioError);
}

}  // namespace
}  // namespace engine
