// Every clip the build wrote: present, readable (effects as 16-bit PCM WAV, music as Ogg Vorbis
// through the engine's decoder), within its length and level bounds, clean at its edges or
// seamless at its loop point, and what the library renders (exactly, or within the codec's loss).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "tools/synth/clip_catalog.h"
#include "tools/synth/clip_levels.h"

namespace synth {
// Test names and failure messages show the clip by its name.
void PrintTo(const ClipInfo& clip, std::ostream* out) {
    *out << clip.name;
}
}  // namespace synth

namespace {

// The content folders form a colon-separated list and the clips are in the first. Without a colon,
// find returns npos and substr keeps the whole string.
std::filesystem::path buildAudioFolder() {
    const std::string dirs = TUMBLEWAY_CONTENT_DIRS;
    return std::filesystem::path(dirs.substr(0, dirs.find(':'))) / "audio";
}

// What a generic WAV reader makes of a file: walks the RIFF chunks, takes "fmt " and "data".
struct DecodedWav {
    bool valid = false;
    std::string problem;
    int format = 0;
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    std::vector<std::int16_t> samples;
};

// Puts the number together from its highest byte down: the bytes 44 AC (hex) give 0xAC44, which is
// 44100. It does not check the range, so the caller must know that `size` bytes, at most four,
// exist from `at` on.
std::uint32_t readLittle(const std::vector<unsigned char>& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

// Returns at the first problem with `valid` still false and the reason in `problem`. A file that
// cannot be opened reads as no bytes and so fails the first check.
DecodedWav decodeWav(const std::filesystem::path& path) {
    DecodedWav wav;
    std::ifstream file(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        wav.problem = "not a RIFF/WAVE file";
        return wav;
    }
    // The RIFF size leaves out the tag and the size field itself: a file of 50 bytes stores 42.
    // The length check above keeps this subtraction from wrapping around.
    if (readLittle(bytes, 4, 4) != bytes.size() - 8) {
        wav.problem = "RIFF size does not match the file";
        return wav;
    }
    bool haveFormat = false;
    // Chunks start after the 12 bytes of the RIFF header, and each needs 8 bytes for its own tag
    // and size. Fewer left over end the walk.
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id(reinterpret_cast<const char*>(bytes.data() + at), 4);
        const std::uint32_t size = readLittle(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        // Has to come before the body is read, since readLittle would otherwise index past the end
        // of the file.
        if (body + size > bytes.size()) {
            wav.problem = "chunk " + id + " runs past the end";
            return wav;
        }
        // The fields read below take up the first 16 bytes of the body. A shorter "fmt " chunk is
        // stepped over like an unknown one, and the walk then ends without a format.
        if (id == "fmt " && size >= 16) {
            wav.format = static_cast<int>(readLittle(bytes, body, 2));
            wav.channels = static_cast<int>(readLittle(bytes, body + 2, 2));
            wav.sampleRate = static_cast<int>(readLittle(bytes, body + 4, 4));
            wav.bitsPerSample = static_cast<int>(readLittle(bytes, body + 14, 2));
            const std::uint32_t blockAlign = readLittle(bytes, body + 12, 2);
            const std::uint32_t byteRate = readLittle(bytes, body + 8, 4);
            // Both values follow from the others: 16-bit stereo at 44100 Hz has 2 * 16 / 8 = 4
            // bytes a frame and 4 * 44100 = 176400 bytes a second.
            if (blockAlign != static_cast<std::uint32_t>(wav.channels * wav.bitsPerSample / 8) ||
                byteRate != blockAlign * static_cast<std::uint32_t>(wav.sampleRate)) {
                wav.problem = "inconsistent block alignment or byte rate";
                return wav;
            }
            // A data chunk counts only once this is set, so one that comes before the format is
            // skipped.
            haveFormat = true;
        } else if (id == "data" && haveFormat) {
            wav.samples.resize(size / 2);
            for (std::size_t i = 0; i < wav.samples.size(); ++i) {
                wav.samples[i] = static_cast<std::int16_t>(readLittle(bytes, body + 2 * i, 2));
            }
            wav.valid = true;
            return wav;
        }
        // Chunks start at even offsets: a body of 5 bytes is followed by one padding byte that its
        // size does not count, so the next header is 6 bytes after the body's start.
        at = body + size + (size & 1u);
    }
    wav.problem = "no fmt chunk followed by a data chunk";
    return wav;
}

bool compressed(const synth::ClipInfo& info) {
    return std::string(synth::fileExtensionOf(info.kind)) == ".ogg";
}

std::filesystem::path clipFile(const synth::ClipInfo& info) {
    return buildAudioFolder() / (info.name + synth::fileExtensionOf(info.kind));
}

// A WAV file as a generic reader sees it; a compressed track as the game's decoder plays it.
DecodedWav decodeClipFile(const synth::ClipInfo& info) {
    // Both ways end in the same struct, so the tests need not know which decoder ran.
    if (!compressed(info)) return decodeWav(clipFile(info));
    DecodedWav decoded;
    try {
        const engine::PcmSound sound = engine::AudioClip::openStream(clipFile(info), info.name)->decodeAll();
        // Format 1 (PCM) and 16 bits are filled in here, not read from the file: they describe the
        // decoder's output and let a track pass the same checks as a WAV file.
        decoded = {true, "", 1, sound.channels, sound.sampleRate, 16, sound.samples};
    } catch (const std::exception& error) {
        // Leaves `valid` false, so a decoding error shows up as a failed assertion with its
        // message instead of an exception that ends the test.
        decoded.problem = error.what();
    }
    return decoded;
}

// Samples are interleaved: in stereo, frame 3 of channel 1 is sample 3 * 2 + 1 = 7. Dividing by
// 32768 maps the 16-bit range to -1 up to just below 1.
double sampleAt(const DecodedWav& wav, std::size_t frame, int channel) {
    return wav.samples[frame * static_cast<std::size_t>(wav.channels) + static_cast<std::size_t>(channel)] / 32768.0;
}

// `count` must not be zero, and `from + count` must not go beyond the clip's frames.
double rmsOfFrames(const DecodedWav& wav, int channel, std::size_t from, std::size_t count) {
    double sum = 0.0;
    for (std::size_t f = from; f < from + count; ++f) sum += sampleAt(wav, f, channel) * sampleAt(wav, f, channel);
    return std::sqrt(sum / static_cast<double>(count));
}

class GeneratedClip : public testing::TestWithParam<synth::ClipInfo> {};

TEST_P(GeneratedClip, FileDecodesWithinBounds) {
    const synth::ClipInfo& info = GetParam();
    const std::filesystem::path path = clipFile(info);
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    const DecodedWav wav = decodeClipFile(info);
    // The codec's ringing lifts peaks a little and leaves a trace of noise at silent edges.
    const double peakCeilingDbfs = compressed(info) ? -0.5 : -1.0;
    // One 16-bit step for a WAV file; 64 steps, about -54 dBFS, for a compressed track.
    const double edgeSilence = (compressed(info) ? 64.0 : 1.0) / 32768.0;
    ASSERT_TRUE(wav.valid) << path << ": " << wav.problem;
    EXPECT_EQ(wav.format, 1);
    EXPECT_EQ(wav.bitsPerSample, 16);
    EXPECT_EQ(wav.sampleRate, 44100);
    // Fatal, because the frame count and every sample index below are worked out from the channel
    // count.
    ASSERT_EQ(wav.channels, synth::channelsOf(info.kind));
    ASSERT_EQ(wav.samples.size() % static_cast<std::size_t>(wav.channels), 0u);

    const std::size_t frames = wav.samples.size() / static_cast<std::size_t>(wav.channels);
    const double seconds = static_cast<double>(frames) / wav.sampleRate;
    // Bounds in seconds for each kind. Being in a switch without a default, a new kind gets no
    // length check until it has a case here.
    switch (info.kind) {
        case synth::ClipKind::Effect:
            EXPECT_GT(seconds, 0.02);
            EXPECT_LT(seconds, 3.0);
            break;
        case synth::ClipKind::LoopingEffect:
            EXPECT_GE(seconds, 1.0);
            EXPECT_LE(seconds, 10.0);
            break;
        case synth::ClipKind::Music:
        case synth::ClipKind::LoopingMusic:
            EXPECT_GE(seconds, 60.0);
            EXPECT_LE(seconds, 180.0);
            break;
    }

    const synth::Levels levels = synth::measure(wav.samples);
    const double peakDbfs = synth::toDbfs(levels.peak);
    EXPECT_GT(peakDbfs, -30.0) << "too quiet to be heard";
    EXPECT_LE(peakDbfs, peakCeilingDbfs) << "too close to clipping";
    EXPECT_LT(std::abs(levels.mean), 0.002) << "DC offset";
    // Two channels mean music, whose level is set by RMS. Effects are set by their peak, so their
    // RMS may differ from clip to clip.
    if (synth::channelsOf(info.kind) == 2) {
        EXPECT_NEAR(synth::toDbfs(levels.rms), synth::kMusicRmsDbfs, 0.5) << "tracks must play equally loud";
    }

    // 0.05 s is 2205 frames at 44100 Hz. It is the stretch at either end whose loudness is
    // compared with that of the whole loop.
    const auto edge = static_cast<std::size_t>(0.05 * wav.sampleRate);
    for (int c = 0; c < wav.channels; ++c) {
        // In a loop the first frame is played right after the last, so this difference is the step
        // heard at the seam.
        const double lastToFirst = std::abs(sampleAt(wav, frames - 1, c) - sampleAt(wav, 0, c));
        if (synth::isLooping(info.kind)) {
            // The seam must look like any other step of the signal: no jump, and no fade into it.
            double steps = 0.0;
            for (std::size_t f = 1; f < frames; ++f)
                steps += std::pow(sampleAt(wav, f, c) - sampleAt(wav, f - 1, c), 2.0);
            // The RMS of the differences between neighbouring frames, of which there is one fewer
            // than there are frames.
            const double typicalStep = std::sqrt(steps / static_cast<double>(frames - 1));
            // The seam may be four times a typical step, as single steps vary around their RMS.
            // The two extra 16-bit steps leave room for rounding in very quiet clips.
            EXPECT_LE(lastToFirst, 4.0 * typicalStep + 2.0 / 32768.0) << "channel " << c;
            const double overall = rmsOfFrames(wav, c, 0, frames);
            // A quarter of the overall RMS is about 12 dB below it: natural swings in loudness
            // pass, while a fade to silence at the seam does not.
            EXPECT_GT(rmsOfFrames(wav, c, 0, edge), 0.25 * overall) << "loop fades in at its start, channel " << c;
            EXPECT_GT(rmsOfFrames(wav, c, frames - edge, edge), 0.25 * overall)
                << "loop fades out at its end, channel " << c;
        } else {
            EXPECT_LE(std::abs(sampleAt(wav, 0, c)), edgeSilence) << "starts with a click, channel " << c;
            EXPECT_LE(std::abs(sampleAt(wav, frames - 1, c)), edgeSilence) << "ends with a click, channel " << c;
        }
    }
}

// Renders the clip again in the test and compares it with the file, so a file left over from older
// synthesis code fails here even if it meets the bounds above.
TEST_P(GeneratedClip, FileHoldsWhatTheLibraryRenders) {
    const synth::ClipInfo& info = GetParam();
    const DecodedWav wav = decodeClipFile(info);
    ASSERT_TRUE(wav.valid) << wav.problem;
    const synth::Clip clip = synth::renderClip(info.name);
    // Has to be asked of the float samples: toPcm16 turns a NaN into 0, after which it can no
    // longer be seen.
    EXPECT_TRUE(synth::measure(clip).finite);
    EXPECT_EQ(clip.channels, wav.channels);
    const std::vector<std::int16_t> rendered = synth::toPcm16(clip);
    if (!compressed(info)) {
        // Same seeds, same samples: the build's files are reproducible.
        EXPECT_TRUE(rendered == wav.samples);
        return;
    }
    // Sample for sample as long, and the codec's loss well below the music.
    ASSERT_EQ(rendered.size(), wav.samples.size());
    double signal = 0.0, loss = 0.0;
    for (std::size_t i = 0; i < rendered.size(); ++i) {
        const double difference = static_cast<double>(rendered[i]) - wav.samples[i];
        signal += static_cast<double>(rendered[i]) * rendered[i];
        loss += difference * difference;
    }
    // 15 dB means that the error holds at most about 1/32 of the signal's energy. The floor of 1.0
    // avoids a division by zero when both are identical.
    EXPECT_GT(10.0 * std::log10(signal / std::max(loss, 1.0)), 15.0) << "signal to coding loss, dB";
}

std::string clipName(const testing::TestParamInfo<synth::ClipInfo>& param) {
    return param.param.name;
}

INSTANTIATE_TEST_SUITE_P(AllClips, GeneratedClip, testing::ValuesIn(synth::clipCatalog()), clipName);

TEST(ClipCatalog, NamesEveryClipTheGameLoads) {
    std::vector<std::string> names;
    int gameTracks = 0;
    for (const synth::ClipInfo& info : synth::clipCatalog()) {
        names.push_back(info.name);
        // Counts tracks that play once. The menu track is a LoopingMusic clip and stays out of the
        // count.
        if (info.kind == synth::ClipKind::Music) ++gameTracks;
    }
    for (const char* needed : {"click", "jump", "hit_default", "hit_wood", "hit_metal", "hit_paper", "gem", "explosion",
                               "best_score_knock", "burning_loop", "count_tick", "music_menu"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), needed), names.end()) << needed;
    }
    EXPECT_GE(gameTracks, 3);
    EXPECT_THROW(synth::renderClip("no_such_clip"), std::invalid_argument);

    // The build declares the files it expects the tool to write; both lists must agree.
    std::vector<std::string> declared;
    std::string list = TUMBLEWAY_AUDIO_CLIP_NAMES;
    // Splits at the commas. For "a,b" the first pass takes "a" and moves to 2; there find returns
    // npos, which min turns into the length 3, so "b" is taken and `from` becomes 4, ending the
    // loop.
    for (std::size_t from = 0; from <= list.size();) {
        const std::size_t comma = std::min(list.find(',', from), list.size());
        declared.push_back(list.substr(from, comma - from));
        from = comma + 1;
    }
    // The order of the two lists does not matter, but a missing, extra or repeated name does.
    std::sort(declared.begin(), declared.end());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(declared, names);
}

}  // namespace
