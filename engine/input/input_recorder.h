#pragma once
// InputRecorder: codes each frame's time and input into a recording's frames as the run goes,
// in room reserved up front (no allocation per frame until that room is used up).
// RecordingPlayer: reads them back, frame by frame.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/input/input_frame.h"
#include "engine/input/input_recording.h"

namespace engine {

class Input;

// How a coded frame starts: which parts follow (a part left out is as in the frame before).
// The input comes whole (its length, then its bytes) or, when its length did not change, as the
// runs of bytes that changed (skip, count, bytes; a count of 0 ends them).
enum RecordedFramePart : std::uint8_t { kFrameTimeFollows = 1, kInputFollows = 2, kInputChangesFollow = 4 };

class InputRecorder {
public:
    // Room for this many bytes of frames (an hour of idle frames, or minutes of busy steering).
    static constexpr std::size_t kReservedBytes = 1u << 20;

    InputRecorder();
    // Starts again from no frames, keeping the room (a run of the session starts).
    void restart();
    // One frame: the real seconds it advanced and what `input` answers now.
    void addFrame(double frameSeconds, const Input& input);
    std::uint64_t frameCount() const { return frameCount_; }
    const std::vector<std::uint8_t>& frames() const { return frames_; }

private:
    InputFrame captured_;
    std::vector<std::uint8_t> previous_, current_;  // the coded input of the frame before and of this one
    std::vector<std::uint8_t> frames_;
    double lastSeconds_ = 0.0;
    std::uint64_t frameCount_ = 0;
};

class RecordingPlayer {
public:
    explicit RecordingPlayer(const InputRecording& recording) : recording_(recording) {}
    // The next frame's time and input; false after the last. Throws RecordingError when the frames
    // are damaged.
    bool next(double& frameSeconds, InputFrame& frame);
    std::uint64_t framesPlayed() const { return played_; }

private:
    const InputRecording& recording_;
    std::size_t at_ = 0;
    std::uint64_t played_ = 0;
    double seconds_ = 0.0;
    std::vector<std::uint8_t> coded_;  // the input's bytes as of the last frame
    InputFrame frame_;
};

}  // namespace engine
