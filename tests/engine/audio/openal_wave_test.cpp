// Plays through OpenAL Soft's wave-file writer: what the device really mixes lands in a file.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/audio/audio_system.h"
#include "engine/audio/openal_backend.h"
#include "engine/audio/sound_channel.h"
#include "engine/audio/wav_file.h"
#include "test_tones.h"
#include "tools/synth/ogg_vorbis_file.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Feeds the system real elapsed time, as the frame loop does, for `seconds` of wall time.
void runFor(AudioSystem& audio, double seconds) {
    auto last = Clock::now();
    const auto end = last + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const auto now = Clock::now();
        audio.update(std::chrono::duration<double>(now - last).count());
        last = now;
    }
}

// In a child process (OpenAL reads its configuration once per process): open the wave device,
// play a looping tone for `playSeconds`, then pause the listener for `pausedSeconds`. A streamed
// tone is shorter than the play time, so that the stream goes round its loop point.
int playIntoWaveFile(const fs::path& folder, bool streamed, double playSeconds, double pausedSeconds) {
    const fs::path config = folder / "alsoft.conf";
    std::ofstream(config) << "[general]\ndrivers = wave\nfrequency = 44100\nchannels = stereo\n"
                             "sample-type = int16\ndither = false\n[wave]\nfile = "
                          << (folder / "out.wav").string() << "\n";
    setenv("ALSOFT_CONF", config.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
    try {
        AudioSystem audio(std::make_unique<OpenAlBackend>());
        SoundChannel channel(&audio);
        if (streamed) {
            const PcmSound tone = testing::tone(0.25, 44100, 2);
            const fs::path file = folder / "tone.ogg";
            synth::writeOggVorbis(file, tone.samples, 2, 44100);
            channel.setClip(AudioClip::openStream(file, "tone"));
        } else {
            channel.setClip(std::make_shared<AudioClip>("tone", testing::tone(0.5, 44100)));
        }
        channel.settings.loop = true;
        channel.play();
        runFor(audio, playSeconds);
        if (!channel.isPlaying()) return 3;
        audio.setListenerPaused(true);
        runFor(audio, pausedSeconds);
    } catch (const std::exception&) {
        return 2;
    }
    return 0;
}

// Largest absolute sample between two times of the file.
int peak(const PcmSound& sound, double from, double to) {
    const auto begin = static_cast<std::size_t>(from * sound.sampleRate) * sound.channels;
    const auto end = std::min(sound.samples.size(), static_cast<std::size_t>(to * sound.sampleRate) * sound.channels);
    int result = 0;
    for (std::size_t i = begin; i < end; ++i) result = std::max(result, std::abs(static_cast<int>(sound.samples[i])));
    return result;
}

class OpenAlWaveDevice : public ::testing::TestWithParam<bool> {};

TEST_P(OpenAlWaveDevice, PlayedClipIsHeardAndPausedListenerIsSilent) {
    const bool streamed = GetParam();
    const fs::path folder = fs::temp_directory_path() / ("tumbleway-wave-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const double playSeconds = 0.9, pausedSeconds = 0.6;

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(playIntoWaveFile(folder, streamed, playSeconds, pausedSeconds));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "2: the wave device did not open, 3: the clip stopped";

    std::ifstream in(folder / "out.wav", std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const PcmSound written = decodeWav(bytes, "wave device output");
    const double length = static_cast<double>(written.frames()) / written.sampleRate;
    ASSERT_GT(length, playSeconds + 0.3);

    // The tone peaks at about half of full scale (16000) in each channel after panning; a stream
    // that ran dry or missed its loop point would leave a quiet stretch.
    for (double from = 0.15; from + 0.1 < playSeconds - 0.1; from += 0.1)
        EXPECT_GT(peak(written, from, from + 0.1), 4000) << "at " << from << " s";
    EXPECT_LE(peak(written, length - 0.3, length), 1) << "the paused listener must give silence";
    fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(HeldAndStreamed, OpenAlWaveDevice, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Streamed" : "InMemory"; });

}  // namespace
}  // namespace engine
