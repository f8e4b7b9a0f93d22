#pragma once
// OpenAlStream: plays a streamed clip on one OpenAL source through a short queue of buffers that
// are decoded from the clip's file as the source plays them, looping by going back to the start
// of the file. Only the OpenAL backend uses it.
#include <AL/al.h>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/audio/vorbis_stream.h"

namespace engine {

class AudioClip;

class OpenAlStream {
public:
    // Opens the clip's file; throws AudioError when it cannot be read.
    explicit OpenAlStream(const AudioClip& clip);
    // The source must have been detached first.
    ~OpenAlStream();
    OpenAlStream(const OpenAlStream&) = delete;
    OpenAlStream& operator=(const OpenAlStream&) = delete;

    // Stops `source`, drops what it had queued and queues the clip from `seconds` on; the caller
    // plays the source.
    void start(ALuint source, double seconds, bool loop);
    // Gives the played buffers back to the decoder and queues them again; restarts a source that
    // ran dry while there was more to play. Call on every update while the source plays.
    void refill(ALuint source, bool loop);
    // The position in the clip the source plays now, seconds.
    double heardTime(ALuint source) const;
    // Stops the source and takes every buffer off it.
    void detach(ALuint source);

private:
    static constexpr std::size_t kBuffers = 4;
    static constexpr std::size_t kBufferFrames = 8192;  // 0.19 s at 44.1 kHz: 0.74 s queued

    // Decodes the next buffer's worth into `buffer` and queues it; false at the end of a clip
    // that does not loop.
    bool queueNext(ALuint source, ALuint buffer, bool loop);

    VorbisStream file_;
    ALenum format_;
    std::array<ALuint, kBuffers> buffers_{};
    // Frames of the clip in each queued buffer, oldest first, and where the oldest begins.
    std::array<std::size_t, kBuffers> queuedFrames_{};
    std::size_t queuedCount_ = 0;
    std::size_t queueStartFrame_ = 0;
    std::size_t decodeFrame_ = 0;  // where the decoder is in the clip
    bool ended_ = false;           // a clip that does not loop has been queued to its end
    std::vector<std::int16_t> pcm_;
};

}  // namespace engine
