/*
 * Tests the last steps between rendered samples and a file. The WAV tests compare encoded bytes
 * with the header layout and check the error for a path that cannot be written. The level tests
 * cover the conversion to 16 bits and the finishing steps: removing the offset, fading the edges
 * and setting the peak.
 */
#include "tools/synth/wav_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "tools/synth/clip_levels.h"

namespace {

TEST(WavFile, EncodesCanonicalHeaderAndLittleEndianSamples) {
    const std::vector<std::uint8_t> bytes = synth::encodeWav({1, -2, 0x1234}, 1, 44100);
    // Three samples make 6 data bytes. The RIFF size is 42 because it counts the 44 header bytes
    // less the first 8, plus those 6. -2 is stored as FE FF, low byte first.
    const std::vector<std::uint8_t> expected = {
        'R',  'I',  'F', 'F', 42,   0,    0,    0, 'W', 'A', 'V',  'E',  'f',  'm',
        't',  ' ',  16,  0,   0,    0,    1,    0, 1,   0,             // PCM, mono
        0x44, 0xAC, 0,   0,   0x88, 0x58, 0x01, 0, 2,   0,   16,   0,  // 44100 Hz, 88200 bytes/s, 2-byte frames, 16
                                                                       // bits
        'd',  'a',  't', 'a', 6,    0,    0,    0, 1,   0,   0xFE, 0xFF, 0x34, 0x12};
    EXPECT_EQ(bytes, expected);
}

TEST(WavFile, StereoFramesAreTwoSamplesWide) {
    const std::vector<std::uint8_t> bytes = synth::encodeWav({0, 0, 0, 0}, 2, 44100);
    EXPECT_EQ(bytes[22], 2);                                          // channels
    EXPECT_EQ(bytes[32], 4);                                          // block align
    // 44100 frames of 4 bytes. The value needs three bytes, so the fourth is not read.
    EXPECT_EQ(bytes[28] | bytes[29] << 8 | bytes[30] << 16, 176400);  // byte rate
}

TEST(WavFile, WritingIntoMissingFolderNamesThePath) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "no-such-folder-synth" / "x.wav";
    try {
        synth::writeWav(path, {0}, 1, 44100);
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
    }
}

TEST(ClipLevels, PcmConversionClampsAndDropsNonFinite) {
    synth::Clip clip;
    clip.samples = {0.5f, 1.5f, -1.5f, std::numeric_limits<float>::quiet_NaN(), -0.25f};
    // Values beyond full scale clamp to the same size on both sides, 32767 and -32767. NaN becomes
    // silence, yet measure still reports it from the floats.
    EXPECT_EQ(synth::toPcm16(clip), (std::vector<std::int16_t>{16384, 32767, -32767, 0, -8192}));
    EXPECT_FALSE(synth::measure(clip).finite);
}

TEST(ClipLevels, FinishingRemovesOffsetSetsPeakAndSilencesEdges) {
    synth::Clip clip;
    clip.channels = 2;
    for (int i = 0; i < 4410; ++i) {
        const float tone = 0.3f * std::sin(0.05f * static_cast<float>(i));
        clip.samples.push_back(tone + 0.2f);   // left carries an offset
        clip.samples.push_back(-tone - 0.1f);  // right another
    }
    synth::removeDcOffset(clip);
    synth::fadeEdges(clip, 0.01, 0.01);
    // Comes last because the two steps before it change the peak. It only scales, so the faded
    // edges stay at exactly zero.
    synth::normalisePeak(clip, -6.0);
    const synth::Levels levels = synth::measure(clip);
    EXPECT_NEAR(synth::toDbfs(levels.peak), -6.0, 1e-4);
    EXPECT_LT(std::abs(levels.mean), 1e-3);
    EXPECT_EQ(clip.samples.front(), 0.0f);
    EXPECT_EQ(clip.samples.back(), 0.0f);
}

}  // namespace
