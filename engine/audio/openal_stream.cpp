/*
 * Keeps a source fed from a small ring of device buffers. start() fills the ring from the
 * requested position, refill() takes back the buffers the source has finished and decodes further
 * audio into them, and heardTime() turns the source's offset in its queue into a clip position.
 * queueStartFrame_ and queuedFrames_ mirror the source's queue, so each change to that queue must
 * update them too.
 */
#include "engine/audio/openal_stream.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_error.h"

namespace engine {

OpenAlStream::OpenAlStream(const AudioClip& clip)
    : file_(clip.streamFile()),
      format_(file_.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16),
      pcm_(kBufferFrames * static_cast<std::size_t>(file_.channels())) {
    // Clears an older error, so that the check below sees only what alGenBuffers did.
    alGetError();
    alGenBuffers(static_cast<ALsizei>(kBuffers), buffers_.data());
    if (alGetError() != AL_NO_ERROR) {
        buffers_.fill(0);
        throw AudioError(clip.name() + ": the sound device has no buffers left to stream it");
    }
}

OpenAlStream::~OpenAlStream() { alDeleteBuffers(static_cast<ALsizei>(kBuffers), buffers_.data()); }

void OpenAlStream::detach(ALuint source) {
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);  // unqueues everything of a stopped source
    queuedCount_ = 0;
}

bool OpenAlStream::queueNext(ALuint source, ALuint buffer, bool loop) {
    const auto stride = static_cast<std::size_t>(file_.channels());
    std::size_t frames = 0;
    // One buffer may cross the loop point, even repeatedly: a looping clip of 3000 frames fills
    // 8192 as 3000 + 3000 + 2192. An empty read with decodeFrame_ at 0 ends the loop, which would
    // otherwise spin on a file that yields nothing.
    while (frames < kBufferFrames) {
        const std::size_t got = file_.read(std::span(pcm_).subspan(frames * stride));
        frames += got;
        decodeFrame_ += got;
        if (got > 0) continue;
        // The end of the file (or of what could be read of it).
        if (!loop || decodeFrame_ == 0) break;
        decodeFrame_ = 0;
        if (!file_.seek(0)) break;
    }
    if (frames == 0) {
        ended_ = true;
        return false;
    }
    alBufferData(buffer, format_, pcm_.data(), static_cast<ALsizei>(frames * stride * sizeof(std::int16_t)),
                 file_.sampleRate());
    alSourceQueueBuffers(source, 1, &buffer);
    queuedFrames_[queuedCount_++] = frames;
    return true;
}

void OpenAlStream::start(ALuint source, double seconds, bool loop) {
    detach(source);
    const auto frame = static_cast<std::size_t>(std::max(0.0, seconds) * file_.sampleRate());
    queueStartFrame_ = std::min(frame, file_.frames());
    decodeFrame_ = queueStartFrame_;
    ended_ = !file_.seek(queueStartFrame_);
    for (ALuint buffer : buffers_)
        if (ended_ || !queueNext(source, buffer, loop)) break;
}

void OpenAlStream::refill(ALuint source, bool loop) {
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    for (ALint i = 0; i < processed && queuedCount_ > 0; ++i) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source, 1, &buffer);
        // With 44100 frames in the clip, a start of 40000 and 8192 frames played, the new oldest
        // buffer begins at 48192 % 44100 = 4092.
        queueStartFrame_ = (queueStartFrame_ + queuedFrames_[0]) % file_.frames();
        std::rotate(queuedFrames_.begin(), queuedFrames_.begin() + 1, queuedFrames_.begin() + static_cast<std::ptrdiff_t>(queuedCount_));
        --queuedCount_;
        if (!ended_) queueNext(source, buffer, loop);
    }
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    // Starved (a long frame): what is queued now follows on from what was heard.
    if (state == AL_STOPPED && queuedCount_ > 0) alSourcePlay(source);
}

double OpenAlStream::heardTime(ALuint source) const {
    ALint offset = 0;
    alGetSourcei(source, AL_SAMPLE_OFFSET, &offset);
    // AL_SAMPLE_OFFSET counts from the head of the queue, including played buffers not yet
    // unqueued, so the base is the oldest buffer's start.
    const std::size_t frame = (queueStartFrame_ + static_cast<std::size_t>(std::max(offset, 0))) % file_.frames();
    return static_cast<double>(frame) / file_.sampleRate();
}

}  // namespace engine
