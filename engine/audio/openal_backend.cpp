#include "engine/audio/openal_backend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_error.h"
#include "engine/audio/openal_stream.h"
#include "engine/core/task_worker.h"

namespace engine {
namespace {

// The device mixes in blocks of ~20 ms, so its reported position lags by that much; only a
// larger gap means it no longer plays what the engine's clock says.
constexpr double kMaxDrift = 0.15;

// Closing a device joins the driver's mixing thread, which may oversleep without bound (the
// null driver after the wall clock jumped). The close runs as a task of its own; when it has
// not finished in time the device is left to the end of the process, so that exit completes.
constexpr auto kCloseWait = std::chrono::seconds(2);

void closeBounded(ALCdevice* device, ALCcontext* context) {
    const bool closed = runWithin(
        [device, context] {
            alcDestroyContext(context);
            alcCloseDevice(device);
        },
        kCloseWait);
    if (!closed)
        std::fprintf(stderr, "audio: the sound device did not close within %lld s; leaving it to the exit\n",
                     static_cast<long long>(kCloseWait.count()));
}

}  // namespace

struct OpenAlBackend::Impl {
    struct Source {
        ALuint name = 0;
        std::uint64_t clipSerial = 0;
        std::uint32_t starts = 0;
        std::unique_ptr<OpenAlStream> stream;  // for a streamed clip
    };
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        ALuint name = 0;
    };

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::unordered_map<VoiceId, Source> sources;
    std::unordered_map<std::uint64_t, Buffer> buffers;

    ALuint bufferFor(const std::shared_ptr<const AudioClip>& clip) {
        auto found = buffers.find(clip->serial());
        if (found != buffers.end()) return found->second.name;
        ALuint name = 0;
        alGetError();
        alGenBuffers(1, &name);
        if (alGetError() != AL_NO_ERROR) return 0;
        const auto& samples = clip->samples();
        alBufferData(name, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
                     static_cast<ALsizei>(samples.size() * sizeof(samples[0])), clip->sampleRate());
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &name);
            return 0;
        }
        buffers[clip->serial()] = Buffer{clip, name};
        return name;
    }

    // The voice's source, made on first use; nullptr when the device has no more sources
    // (the voice then plays on silently in the engine's state).
    Source* sourceFor(VoiceId voice) {
        auto found = sources.find(voice);
        if (found != sources.end()) return found->second.name ? &found->second : nullptr;
        Source source;
        alGetError();
        alGenSources(1, &source.name);
        if (alGetError() != AL_NO_ERROR) source.name = 0;
        if (source.name) {
            // Distance attenuation is the engine's (it is in the gain); positions are relative
            // to the listener, so OpenAL only pans.
            alSourcei(source.name, AL_SOURCE_RELATIVE, AL_TRUE);
            alSourcef(source.name, AL_ROLLOFF_FACTOR, 0.0f);
            alSourcef(source.name, AL_MAX_GAIN, 16.0f);
        }
        auto& stored = sources[voice] = std::move(source);
        return stored.name ? &stored : nullptr;
    }

    void seek(const Source& source, const VoiceOutput& output) {
        if (source.stream) {
            source.stream->start(source.name, output.time, output.loop);
            return;
        }
        // Seeking outside the buffer, or a source without one, is an error in OpenAL; the
        // browser's OpenAL fails on those outright, and on seeking a stopped source, which is
        // therefore set back to its start first (as playing it again would).
        ALint buffer = 0;
        alGetSourcei(source.name, AL_BUFFER, &buffer);
        if (buffer == 0) return;
        ALint bytes = 0, frequency = 0, channels = 0, bits = 0;
        alGetBufferi(static_cast<ALuint>(buffer), AL_SIZE, &bytes);
        alGetBufferi(static_cast<ALuint>(buffer), AL_FREQUENCY, &frequency);
        alGetBufferi(static_cast<ALuint>(buffer), AL_CHANNELS, &channels);
        alGetBufferi(static_cast<ALuint>(buffer), AL_BITS, &bits);
        const double frameBytes = static_cast<double>(channels) * bits / 8.0;
        const double duration = frequency > 0 && frameBytes > 0 ? bytes / frameBytes / frequency : 0.0;
        if (!(output.time >= 0.0 && output.time < duration)) return;
        ALint state = 0;
        alGetSourcei(source.name, AL_SOURCE_STATE, &state);
        if (state == AL_STOPPED) alSourceRewind(source.name);
        alSourcef(source.name, AL_SEC_OFFSET, static_cast<ALfloat>(output.time));
    }

    // Gives the source the clip: its whole buffer, or a stream of its file. A stream that cannot
    // be opened leaves the source silent, said once per clip.
    void attach(Source& source, const std::shared_ptr<const AudioClip>& clip) {
        alSourceStop(source.name);
        if (source.stream) source.stream->detach(source.name);
        source.stream.reset();
        source.clipSerial = clip->serial();
        if (!clip->streamed()) {
            alSourcei(source.name, AL_BUFFER, static_cast<ALint>(bufferFor(clip)));
            return;
        }
        alSourcei(source.name, AL_BUFFER, 0);
        try {
            source.stream = std::make_unique<OpenAlStream>(*clip);
        } catch (const AudioError& error) {
            if (unplayable.insert(clip->serial()).second) std::fprintf(stderr, "audio: %s\n", error.what());
        }
    }

    std::unordered_set<std::uint64_t> unplayable;  // streamed clips whose file failed to open
};

OpenAlBackend::OpenAlBackend() : impl_(std::make_unique<Impl>()) {
    impl_->device = alcOpenDevice(nullptr);
    if (!impl_->device) throw AudioError("no sound device could be opened");
    impl_->context = alcCreateContext(impl_->device, nullptr);
    if (!impl_->context || !alcMakeContextCurrent(impl_->context)) {
        if (impl_->context) alcDestroyContext(impl_->context);
        alcCloseDevice(impl_->device);
        throw AudioError("the sound device gave no playback context");
    }
}

std::string OpenAlBackend::description() const {
    const ALCchar* name = alcGetString(impl_->device, ALC_DEVICE_SPECIFIER);
    return name ? name : "unnamed device";
}

OpenAlBackend::~OpenAlBackend() {
    for (auto& [voice, source] : impl_->sources)
        if (source.name) {
            alSourceStop(source.name);
            if (source.stream) source.stream->detach(source.name);
            alDeleteSources(1, &source.name);
            source.stream.reset();  // its buffers go while the context is still there
        }
    for (auto& [serial, buffer] : impl_->buffers) alDeleteBuffers(1, &buffer.name);
    alcMakeContextCurrent(nullptr);
    closeBounded(impl_->device, impl_->context);
}

void OpenAlBackend::submit(VoiceId voice, const VoiceOutput& output) {
    Impl::Source* source = impl_->sourceFor(voice);
    if (!source || !output.clip) return;
    const ALuint name = source->name;

    bool jumped = source->starts != output.starts;
    if (source->clipSerial != output.clip->serial()) {
        impl_->attach(*source, output.clip);
        jumped = true;
    }
    source->starts = output.starts;
    if (output.clip->streamed() && !source->stream) return;  // its file could not be read

    alSourcef(name, AL_GAIN, output.gain);
    // A stream loops by going back to the start of its file; its queue must not loop.
    alSourcei(name, AL_LOOPING, output.loop && !source->stream ? AL_TRUE : AL_FALSE);
    // Our listener looks along +z; OpenAL's along -z.
    alSource3f(name, AL_POSITION, output.direction.x, output.direction.y, -output.direction.z);
    // OpenAL cannot play at pitch 0; the engine's clock stands still then, and so does the sound.
    const bool audible = output.audible && output.pitch > 0.0f;
    if (audible) alSourcef(name, AL_PITCH, output.pitch);

    ALint state = AL_INITIAL;
    alGetSourcei(name, AL_SOURCE_STATE, &state);
    if (!audible) {
        if (state == AL_PLAYING) alSourcePause(name);
        return;
    }
    // A paused stream still holds what comes next: it only needs to go on.
    if (source->stream && state == AL_PAUSED && !jumped) {
        alSourcePlay(name);
        return;
    }
    if (jumped || state == AL_PAUSED || state == AL_INITIAL) {
        impl_->seek(*source, output);
        alGetSourcei(name, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING) alSourcePlay(name);
        return;
    }
    if (source->stream) source->stream->refill(name, output.loop);
    if (state == AL_PLAYING) {
        double heard = 0;
        if (source->stream) {
            heard = source->stream->heardTime(name);
        } else {
            ALfloat offset = 0;
            alGetSourcef(name, AL_SEC_OFFSET, &offset);
            heard = offset;
        }
        double drift = std::abs(output.time - heard);
        if (output.loop) drift = std::min(drift, output.clip->length() - drift);
        if (drift > kMaxDrift) impl_->seek(*source, output);
        if (source->stream && drift > kMaxDrift) alSourcePlay(name);
    }
    // AL_STOPPED while the engine still plays: the device reached the end a little earlier than
    // the engine's clock; the engine ends the voice within a frame or two.
}

void OpenAlBackend::release(VoiceId voice) {
    auto found = impl_->sources.find(voice);
    if (found == impl_->sources.end()) return;
    if (ALuint name = found->second.name) {
        alSourceStop(name);
        alSourcei(name, AL_BUFFER, 0);
        alDeleteSources(1, &name);
    }
    found->second.stream.reset();
    impl_->sources.erase(found);
}

void OpenAlBackend::endUpdate() {
    for (auto it = impl_->buffers.begin(); it != impl_->buffers.end();) {
        if (!it->second.clip.expired()) {
            ++it;
            continue;
        }
        // A clip nobody holds can still be attached to the source of a stopped voice.
        for (auto& [voice, source] : impl_->sources)
            if (source.clipSerial == it->first && source.name) {
                alSourceStop(source.name);
                alSourcei(source.name, AL_BUFFER, 0);
                source.clipSerial = 0;
            }
        alDeleteBuffers(1, &it->second.name);
        it = impl_->buffers.erase(it);
    }
}

}  // namespace engine
