// Music files decoded a buffer at a time: whole, from a seek, and when the file is damaged.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_error.h"
#include "engine/audio/vorbis_stream.h"
#include "test_tones.h"
#include "tools/synth/ogg_vorbis_file.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Encodes one noisy stereo sound to Ogg Vorbis for each test and keeps both the bytes and the
// frame count, so tests can write damaged copies and compare what is decoded with the original
// length.
class VorbisFiles : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("tumbleway-vorbis-" + std::to_string(getpid()));
        fs::create_directories(folder);
        // Noise over the tone, so that the file runs to many pages and can be cut between them.
        PcmSound sound = testing::tone(2.0, 44100, 2);
        std::uint32_t state = 1;
        for (std::int16_t& sample : sound.samples) {
            // The seed is fixed and unsigned arithmetic wraps by definition, so each run encodes
            // the same noise.
            state = state * 1664525u + 1013904223u;
            // Half the tone is at most 8000 and a quarter of the noise at most 8192, so their sum
            // stays within 16 bits.
            sample = static_cast<std::int16_t>(sample / 2 + static_cast<std::int16_t>(state >> 16) / 4);
        }
        frames = sound.frames();
        bytes = synth::encodeOggVorbis(sound.samples, 2, 44100);
        good = write("good.ogg", bytes);
    }
    void TearDown() override { fs::remove_all(folder); }

    // The temporary stream is closed at the end of its statement, so the file is complete on disk
    // before its path is returned.
    fs::path write(const std::string& name, const std::vector<std::uint8_t>& content) {
        const fs::path path = folder / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
        return path;
    }
    // Reads on from the stream's current position until read() gives zero, and returns the number
    // of frames. The buffer has room for 1000 stereo frames, so it suits two-channel files.
    static std::size_t readAll(VorbisStream& stream) {
        std::vector<std::int16_t> buffer(1000 * 2);
        std::size_t total = 0;
        while (const std::size_t got = stream.read(buffer)) total += got;
        return total;
    }

    fs::path folder, good;
    std::vector<std::uint8_t> bytes;
    std::size_t frames = 0;
};

TEST_F(VorbisFiles, DecodesEveryFrameAndSeeksToAFrame) {
    VorbisStream stream(good);
    EXPECT_EQ(stream.sampleRate(), 44100);
    EXPECT_EQ(stream.channels(), 2);
    EXPECT_EQ(stream.frames(), frames);
    EXPECT_EQ(readAll(stream), frames);
    EXPECT_TRUE(stream.seek(frames - 1000));
    // The seek is exact to the frame: 1000 frames before the end leaves 1000 to read.
    EXPECT_EQ(readAll(stream), 1000u);
    EXPECT_TRUE(stream.seek(0));
    EXPECT_EQ(readAll(stream), frames) << "a stream that reached its end plays again after a seek";
}

TEST_F(VorbisFiles, AClipOfTheFileReadsOnlyItsHeadersUntilDecoded) {
    const auto clip = AudioClip::loadFile(good, "audio/good.ogg");
    EXPECT_TRUE(clip->streamed());
    // A streamed clip holds no samples, so code that needs them must call decodeAll(). Length and
    // frame count are known without it.
    EXPECT_TRUE(clip->samples().empty());
    EXPECT_EQ(clip->frames(), frames);
    EXPECT_NEAR(clip->length(), 2.0, 1e-3);
    const PcmSound decoded = clip->decodeAll();
    EXPECT_EQ(decoded.frames(), frames);
    EXPECT_EQ(decoded.channels, 2);
}

TEST_F(VorbisFiles, DamagedFilesAreNamedOrPlayWhatIsLeft) {
    const std::vector<std::uint8_t> garbage(4096, 0x5a);
    // Sixty bytes stop before the Vorbis headers are complete, so unlike the half file below there
    // is no sound to play.
    const std::vector<std::uint8_t> headerOnly(bytes.begin(), bytes.begin() + 60);
    struct Case {
        const char* what;
        fs::path file;
        const char* message;
    };
    // The empty message in the last case matches any text, so there only the file's path is
    // checked.
    for (const Case& c : {Case{"missing", folder / "none.ogg", "cannot open"},
                          Case{"garbage", write("garbage.ogg", garbage), "not an Ogg Vorbis stream"},
                          Case{"cut in its headers", write("header.ogg", headerOnly), ""}}) {
        try {
            VorbisStream stream(c.file);
            ADD_FAILURE() << c.what << " opened";
        } catch (const AudioError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(c.file.string()), std::string::npos) << c.what << ": " << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
        }
    }
    // Cut in the middle: what is there plays, and the stream ends early instead of failing.
    const std::vector<std::uint8_t> half(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2));
    VorbisStream cut(write("half.ogg", half));
    // The frame count comes from what the cut file still holds, not from the length of the whole
    // sound.
    EXPECT_LT(cut.frames(), frames);
    const std::size_t played = readAll(cut);
    // A quarter leaves a wide margin under the half that was kept, since bytes and frames do not
    // run exactly in step.
    EXPECT_GT(played, frames / 4);
    EXPECT_LE(played, cut.frames());
}

}  // namespace
}  // namespace engine
