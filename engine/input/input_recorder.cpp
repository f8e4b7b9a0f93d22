/*
 * Codes successive frames against each other and rebuilds them. The recorder keeps the coded bytes
 * of the last differing input in previous_ and writes only what changed since; the player keeps
 * its own copy in coded_ and patches it the same way. Since a frame may lean on those before it,
 * frames can only be played in order from the first, which carries everything.
 */
#include "engine/input/input_recorder.h"

#include <cmath>

#include "engine/core/byte_codec.h"
#include "engine/input/input.h"

namespace engine {

namespace {

// A frame longer than this is not a frame (the engine itself takes at most a third of a second).
constexpr double kLongestFrame = 3600.0;

// The runs of bytes in which `now` differs from `before` (the same length).
void writeChanges(ByteWriter& out, const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& now) {
    // With before 1 2 3 4 and now 1 9 9 4, this writes skip 1, count 2, the bytes 9 9, then the
    // closing 0 0. A run holds at least one byte, so a count of 0 is free to mark the end.
    std::size_t at = 0;
    while (at < now.size()) {
        std::size_t start = at;
        while (start < now.size() && now[start] == before[start]) ++start;
        if (start == now.size()) break;
        std::size_t end = start;
        while (end < now.size() && now[end] != before[end]) ++end;
        out.varint(start - at);
        out.varint(end - start);
        out.bytes(std::span(now).subspan(start, end - start));
        at = end;
    }
    out.varint(0);
    out.varint(0);
}

bool applyChanges(ByteReader& in, std::vector<std::uint8_t>& coded) {
    std::size_t at = 0;
    for (;;) {
        const std::uint64_t skip = in.varint(), count = in.varint();
        if (!in.ok()) return false;
        if (count == 0) return skip == 0;
        // `at` never passes the end, and the first test proves skip fits before the second
        // subtracts it, so neither subtraction can wrap around.
        if (skip > coded.size() - at || count > coded.size() - at - skip) return false;
        at += skip;
        const auto bytes = in.bytes(count);
        if (!in.ok()) return false;
        std::copy(bytes.begin(), bytes.end(), coded.begin() + static_cast<std::ptrdiff_t>(at));
        at += count;
    }
}

}  // namespace

InputRecorder::InputRecorder() {
    captured_.reserve();
    previous_.reserve(4096);
    current_.reserve(4096);
    frames_.reserve(kReservedBytes);
}

void InputRecorder::restart() {
    previous_.clear();
    frames_.clear();
    lastSeconds_ = 0.0;
    frameCount_ = 0;
}

void InputRecorder::addFrame(double frameSeconds, const Input& input) {
    input.captureFrame(captured_);
    current_.clear();
    captured_.encode(current_);
    // The first frame has nothing to lean on, so its parts are 1 | 2 = 3 whatever previous_ and
    // lastSeconds_ hold.
    const bool first = frameCount_ == 0;
    std::uint8_t parts = 0;
    if (first || frameSeconds != lastSeconds_) parts |= kFrameTimeFollows;
    // Byte runs need equal lengths, so a finger added to the list sends the input whole.
    if (first || current_.size() != previous_.size())
        parts |= kInputFollows;
    else if (current_ != previous_)
        parts |= kInputChangesFollow;
    ByteWriter out(frames_);
    out.u8(parts);
    if (parts & kFrameTimeFollows) out.f64(frameSeconds);
    if (parts & kInputFollows) {
        out.u32(static_cast<std::uint32_t>(current_.size()));
        out.bytes(current_);
    } else if (parts & kInputChangesFollow) {
        writeChanges(out, previous_, current_);
    }
    // Swapping keeps the room of both buffers. When neither part was written the two are equal
    // already.
    if (parts & (kInputFollows | kInputChangesFollow)) previous_.swap(current_);
    lastSeconds_ = frameSeconds;
    ++frameCount_;
}

bool RecordingPlayer::next(double& frameSeconds, InputFrame& frame) {
    if (played_ >= recording_.frameCount) return false;
    auto damaged = [this](const char* what) {
        return RecordingError("damaged (frame " + std::to_string(played_) + what + ")");
    };
    ByteReader in(std::span(recording_.frames).subspan(at_));
    const std::uint8_t parts = in.u8();
    const bool whole = parts & kInputFollows, changes = parts & kInputChangesFollow;
    // Valid values are 0 to 5, since whole input and changes exclude each other; the first frame
    // must be exactly 3.
    if (!in.ok() || parts > (kFrameTimeFollows | kInputFollows | kInputChangesFollow) || (whole && changes) ||
        (played_ == 0 && (!(parts & kFrameTimeFollows) || !whole)))
        throw damaged("");
    if (parts & kFrameTimeFollows) {
        seconds_ = in.f64();
        // NaN would pass both range comparisons, so isfinite() has to catch it.
        if (!in.ok() || !std::isfinite(seconds_) || seconds_ < 0.0 || seconds_ > kLongestFrame)
            throw damaged(" has no usable time");
    }
    if (whole) {
        const auto bytes = in.bytes(in.u32());
        coded_.assign(bytes.begin(), bytes.end());
    }
    if (changes && !applyChanges(in, coded_)) throw damaged(" has no usable input");
    if ((whole || changes) && (!in.ok() || !frame_.decode(coded_))) throw damaged(" has no usable input");
    // The position moves on only after every check has passed; a frame with no parts repeats
    // seconds_ and frame_.
    at_ += in.position();
    ++played_;
    frameSeconds = seconds_;
    frame = frame_;
    return true;
}

}  // namespace engine
