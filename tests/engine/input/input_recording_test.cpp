// Recording a run's input and playing it back: every frame answers as it did, the file refuses
// damage, and recording allocates nothing per frame once running.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/allocation_counter.h"
#include "engine/core/byte_codec.h"
#include "engine/input/input.h"
#include "engine/input/input_recorder.h"
#include "engine/input/input_recording.h"
#include "engine/input/sdl_events.h"

namespace engine {
namespace {

using namespace sdl_events;

// Frame n of a busy session: the mouse drags, fingers come and go, keys, pad and focus change.
void eventsOfFrame(Input& input, int n) {
    // The drag spans frames 1 to 40, so the finger, key and focus-free frames inside it overlap
    // with a held mouse button.
    if (n == 1) input.handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 600));
    if (n > 1 && n < 40) input.handleEvent(mouseMotion(100 + 3 * n, 600 - n));
    if (n == 40) input.handleEvent(mouseButton(SDL_MOUSEBUTTONUP, 220, 560));
    if (n == 10) input.handleEvent(finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
    if (n == 12) input.handleEvent(finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
    if (n == 20) input.handleEvent(key(SDL_KEYDOWN, SDLK_LEFT));
    if (n == 30) input.handleEvent(key(SDL_KEYUP, SDLK_LEFT));
    if (n == 25) input.handleEvent(key(SDL_KEYDOWN, SDLK_SPACE));
    if (n == 26) input.handleEvent(key(SDL_KEYUP, SDLK_SPACE));
    // The axis climbs from 0.25 at frame 50 to 0.7 at frame 59, and no later event brings it back
    // to centre. Button A, pressed at 55, has no release either, so focus is lost at 70 with pad
    // input still in use.
    if (n >= 50 && n < 60) input.handleEvent(padAxis(SDL_CONTROLLER_AXIS_LEFTX, 0.05f * static_cast<float>(n - 45)));
    if (n == 55) input.handleEvent(padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A));
    if (n == 70) input.handleEvent(window(SDL_WINDOWEVENT_FOCUS_LOST));
    if (n == 72) input.handleEvent(window(SDL_WINDOWEVENT_FOCUS_GAINED));
    if (n >= 80) input.injectAcceleration(glm::vec3(std::sin(0.1f * static_cast<float>(n)), -0.5f, -0.8f));
}

// Frames 0, 17, 34 and so on take twice as long as the rest, so a player that assumed one fixed
// step would give wrong times.
double frameTimeOf(int n) { return n % 17 == 0 ? 1.0 / 30.0 : 1.0 / 60.0; }

constexpr int kFrames = 120;

// Records the scripted session and fills in the header fields. The order within a frame matters:
// beginFrame opens it, the events change it, and only then do the recorder and the optional
// capture read the same finished state. Callers that need only the recording leave seen null.
InputRecording recordSession(std::vector<InputFrame>* seen = nullptr) {
    Input input;
    InputRecorder recorder;
    for (int n = 0; n < kFrames; ++n) {
        input.beginFrame();
        eventsOfFrame(input, n);
        recorder.addFrame(frameTimeOf(n), input);
        if (seen) input.captureFrame(seen->emplace_back());
    }
    InputRecording recording;
    recording.contentHash = 0x1234abcd5678ef90ull;
    recording.scene = "Meadow";
    // Above the largest signed 32-bit value, 2147483647, so a seed that passed through a signed
    // field would come back changed.
    recording.seed = 4000000000u;
    recording.options = {{"autopilot", "off"}};
    recording.settings = {{"ControlType", "i1"}, {"CalibrationX", "d0x1.8p-2"}};
    recording.frameCount = recorder.frameCount();
    recording.frames = recorder.frames();
    return recording;
}

// Compares the encoded bytes, so two frames count as equal when everything encode writes for them
// is equal.
bool sameAnswers(const InputFrame& a, const InputFrame& b) {
    std::vector<std::uint8_t> x, y;
    a.encode(x);
    b.encode(y);
    return x == y;
}

TEST(InputRecording, APlayedBackSessionAnswersEveryFrameAsTheRecordedOne) {
    std::vector<InputFrame> seen;
    const InputRecording saved = recordSession(&seen);
    const InputRecording loaded = InputRecording::fromBytes(saved.toBytes());
    EXPECT_EQ(loaded.contentHash, saved.contentHash);
    EXPECT_EQ(loaded.scene, "Meadow");
    EXPECT_EQ(loaded.seed, 4000000000u);
    EXPECT_EQ(InputRecording::valueOf(loaded.settings, "CalibrationX"), "d0x1.8p-2");
    EXPECT_EQ(InputRecording::valueOf(loaded.settings, "Missing"), "");

    Input replayed;
    RecordingPlayer player(loaded);
    InputFrame frame;
    double seconds = 0.0;
    for (int n = 0; n < kFrames; ++n) {
        ASSERT_TRUE(player.next(seconds, frame)) << n;
        // Compared exactly, without a tolerance: the frame time has to survive the file to the
        // last bit for a replay to step identically.
        EXPECT_EQ(seconds, frameTimeOf(n)) << n;
        replayed.beginFrame();
        replayed.playFrame(frame);
        InputFrame answered;
        // Captured from the second Input after it has played the frame, so this checks the state a
        // game would query and not just the decoded data.
        replayed.captureFrame(answered);
        EXPECT_TRUE(sameAnswers(answered, seen[static_cast<std::size_t>(n)])) << "frame " << n;
    }
    // After the last frame, next reports the end by returning false; an exception is kept for
    // damaged data.
    EXPECT_FALSE(player.next(seconds, frame));
}

TEST(InputRecording, QuietFramesCostAByteAndBusyOnesOnlyWhatChanged) {
    Input input;
    InputRecorder recorder;
    input.beginFrame();
    recorder.addFrame(1.0 / 60.0, input);
    // The opening frame is measured apart, so whatever it costs stays out of the count for the
    // quiet ones.
    const std::size_t first = recorder.frames().size();
    for (int n = 0; n < 60; ++n) {
        input.beginFrame();
        recorder.addFrame(1.0 / 60.0, input);
    }
    // Nothing changed and the frame time was the same, so 60 frames must add exactly 60 bytes.
    EXPECT_EQ(recorder.frames().size(), first + 60);
    for (int n = 0; n < 60; ++n) {
        input.beginFrame();
        input.injectAcceleration(glm::vec3(0.01f * static_cast<float>(n), -0.5f, -0.8f));
        recorder.addFrame(1.0 / 60.0, input);
    }
    // Allows the 60 tilting frames under 1200 bytes together, an average below 20 each.
    EXPECT_LT(recorder.frames().size(), first + 60 + 60 * 20);
}

// The file as bytes, changed by `damage`, with the checksum mended when `mend` (a file that
// passes the checksum but is wrong inside).
std::vector<std::uint8_t> damaged(const std::function<void(std::vector<std::uint8_t>&)>& damage, bool mend) {
    std::vector<std::uint8_t> bytes = recordSession().toBytes();
    damage(bytes);
    // The damage may have left fewer bytes than the 8 of the checksum; without this test the
    // subtraction would wrap around to a huge size.
    if (mend && bytes.size() >= 8) {
        bytes.resize(bytes.size() - 8);
        // The old checksum has to be cut off first, since the sum covers only the bytes before it.
        // The writer then appends the new one to the same vector.
        const std::uint64_t sum = fnv1a64(bytes);
        ByteWriter(bytes).u64(sum);
    }
    return bytes;
}

TEST(InputRecording, DamagedForeignAndOtherVersionFilesAreRefusedSayingWhich) {
    struct Case {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> damage;
        bool mend;
        const char* says;
    };
    // Only the version case is mended, so its checksum is right and the version byte is the one
    // thing wrong with it.
    const Case cases[] = {
        {"empty", [](auto& b) { b.clear(); }, false, "not a recording"},
        {"another file", [](auto& b) { b[0] = 'P'; }, false, "not a recording"},
        {"another version", [](auto& b) { b[8] = 99; }, true, "recording format 99"},
        {"cut short", [](auto& b) { b.resize(b.size() / 2); }, false, "damaged"},
        {"a flipped byte", [](auto& b) { b[b.size() / 2] ^= 0x40; }, false, "damaged (checksum"},
    };
    for (const Case& c : cases) {
        try {
            InputRecording::fromBytes(damaged(c.damage, c.mend));
            // Reached only when fromBytes did not throw, which makes silent acceptance a failure.
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const RecordingError& error) {
            EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << c.name << ": " << error.what();
        }
    }
}

TEST(InputRecording, FramesDamagedInsideAreRefusedWhenPlayed) {
    // Past the checksum (saved again), the frames themselves are checked as they play: the parts
    // byte, the frame time's sign and exponent, the input's length.
    for (std::size_t at : {std::size_t{0}, std::size_t{8}, std::size_t{9}}) {
        // The byte is spoiled before toBytes runs, so the checksum is computed over the spoiled
        // frames and loading succeeds. The refusal must then come from the player, at whichever
        // frame it notices.
        InputRecording recording = recordSession();
        recording.frames[at] = 0xff;
        const InputRecording loaded = InputRecording::fromBytes(recording.toBytes());
        RecordingPlayer player(loaded);
        InputFrame frame;
        double seconds = 0.0;
        EXPECT_THROW(
            {
                while (player.next(seconds, frame)) {
                }
            },
            RecordingError)
            << "byte " << at;
    }
    InputRecording longer = recordSession();
    // The header now claims 125 frames while the data holds 120. Running out of data early must
    // throw, not return false as a proper end does.
    longer.frameCount += 5;  // claims frames it does not hold
    const InputRecording loaded = InputRecording::fromBytes(longer.toBytes());
    RecordingPlayer player(loaded);
    InputFrame frame;
    double seconds = 0.0;
    EXPECT_THROW(
        {
            while (player.next(seconds, frame)) {
            }
        },
        RecordingError);
}

TEST(InputRecording, RecordingAFrameAllocatesNothingOnceRunning) {
    Input input;
    InputRecorder recorder;
    // Three frames of warm-up, so one-time allocations at the start are not counted.
    for (int n = 0; n < 3; ++n) {
        input.beginFrame();
        eventsOfFrame(input, n);
        recorder.addFrame(frameTimeOf(n), input);
    }
    std::uint64_t during = 0;
    // Goes on to frame 1199, replaying the 120-frame script about ten times, so a recorder that
    // had to grow its buffer along the way would be caught.
    for (int n = 3; n < kFrames * 10; ++n) {
        input.beginFrame();
        eventsOfFrame(input, n % kFrames);
        // Counting is on only around addFrame; what Input allocates while handling events is left
        // out.
        allocations::setCounting(true);
        const std::uint64_t before = allocations::countOnThisThread();
        recorder.addFrame(frameTimeOf(n), input);
        during += allocations::countOnThisThread() - before;
        allocations::setCounting(false);
    }
    EXPECT_EQ(during, 0u);
}

}  // namespace
}  // namespace engine
