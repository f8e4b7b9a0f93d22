/*
 * Keeps playback positions by the engine's clock and reports them to the audio backend. The
 * control calls change the state of the main voice and the one-shots; update then advances each
 * voice, submits it and drops the one-shots that ended. A voice has id 0 until its first submit
 * that finds it not stopped, and releaseVoice gives the id back. Starts and seeks reach the
 * backend as a higher `starts` count along with the new time.
 */
#include "engine/audio/sound_channel.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"

namespace engine {
namespace {

constexpr float kMaxPitch = 8.0f;

// NaN is tested first because std::clamp would hand it back unchanged.
float usablePitch(float pitch) { return std::isnan(pitch) ? 1.0f : std::clamp(pitch, 0.0f, kMaxPitch); }
float usableVolume(float volume) { return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

// Logarithmic roll-off: full volume up to minDistance, then minDistance / distance.
float distanceAttenuation(const SoundSettings& settings, float distance) {
    // The floor of 0.001 keeps the division off zero, and raising `far` to `near` keeps the bounds
    // in the order std::clamp requires. With distances 1 and 500, a sound 4 away gets 0.25 and one
    // 800 away stays at 0.002.
    const float near = std::max(settings.minDistance, 0.001f);
    const float far = std::max(settings.maxDistance, near);
    return near / std::clamp(distance, near, far);
}

}  // namespace

SoundChannel::SoundChannel(AudioSystem* system) : system_(system) {
    if (system_) system_->add(this);
}

SoundChannel::~SoundChannel() {
    if (!system_) return;
    // Voices are released while system_ is still set, because releaseVoice reaches the backend
    // through it.
    releaseVoice(main_);
    for (Voice& voice : oneShots_) releaseVoice(voice);
    system_->remove(this);
}

void SoundChannel::detach() {
    // The system goes first (end of the engine): forget the voices without touching it.
    system_ = nullptr;
    main_.id = 0;
    for (Voice& voice : oneShots_) voice.id = 0;
}

void SoundChannel::setClip(std::shared_ptr<const AudioClip> clip) {
    if (clip == main_.clip) return;
    releaseVoice(main_);  // the device must not go on playing the old clip
    main_.clip = std::move(clip);
    main_.state = State::Stopped;
    main_.time = 0;
}

void SoundChannel::startVoice(Voice& voice) {
    voice.state = State::Playing;
    voice.time = 0;
    // The next advance clears this flag instead of moving the position, so the first submit
    // reports the very start rather than one frame in.
    voice.fresh = true;
    ++voice.starts;
}

void SoundChannel::play() {
    if (!main_.clip) return;
    if (main_.state == State::Paused) {
        main_.state = State::Playing;
        return;
    }
    startVoice(main_);
}

void SoundChannel::pause() {
    if (main_.state == State::Playing) main_.state = State::Paused;
    for (Voice& voice : oneShots_) voice.state = State::Paused;
}

void SoundChannel::unpause() {
    if (main_.state == State::Paused) main_.state = State::Playing;
    for (Voice& voice : oneShots_) voice.state = State::Playing;
}

void SoundChannel::stop() {
    // The main voice keeps its id, so the next update still submits it, now inaudible. One-shots
    // are released here because clearing the vector leaves no later update to do it.
    main_.state = State::Stopped;
    main_.time = 0;
    for (Voice& voice : oneShots_) releaseVoice(voice);
    oneShots_.clear();
}

void SoundChannel::playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!clip) return;
    Voice& voice = oneShots_.emplace_back();
    voice.clip = std::move(clip);
    // There is no upper limit, so a scale above 1 can lift the gain past 1.
    voice.volumeScale = std::isnan(volumeScale) ? 0.0f : std::max(volumeScale, 0.0f);
    startVoice(voice);
}

void SoundChannel::setTime(double seconds) {
    if (!main_.clip) return;
    const double length = main_.clip->length();
    // std::nextafter keeps the position just below the length: seeking to 10 in a 3 s clip lands
    // right before 3, which advance does not yet take as the end.
    main_.time = std::isnan(seconds) ? 0.0 : std::clamp(seconds, 0.0, std::nextafter(length, 0.0));
    main_.fresh = true;
    ++main_.starts;
}

void SoundChannel::advance(Voice& voice, double seconds, bool loop) {
    // A paused voice leaves before `fresh` is looked at, so a start or seek made before the pause
    // still gets its skipped step afterwards.
    if (voice.state != State::Playing) return;
    if (voice.fresh) {
        voice.fresh = false;
        return;
    }
    voice.time += seconds * usablePitch(settings.pitch);
    const double length = voice.clip->length();
    if (voice.time < length) return;
    if (loop) {
        // The overshoot is kept so that loops stay in time: 2.1 s in a 2 s clip becomes 0.1 s.
        voice.time = std::fmod(voice.time, length);
    } else {
        voice.state = State::Stopped;
        voice.time = 0;
    }
}

void SoundChannel::update(double seconds, bool listenerPaused, const ListenerFrame& listener) {
    // Most sources wait silent (each gem has one): nothing to advance or tell the device.
    if (main_.state == State::Stopped && main_.id == 0 && oneShots_.empty()) return;
    // The callback runs before any setting is read below, so what it copies in counts for this
    // same update.
    if (beforeUpdate) beforeUpdate(*this);
    const bool held = listenerPaused && !settings.ignoreListenerPause;
    if (!held) {
        if (main_.clip) advance(main_, seconds, settings.loop);
        for (Voice& voice : oneShots_) advance(voice, seconds, false);
    }
    submit(main_, held, listener);
    for (Voice& voice : oneShots_) submit(voice, held, listener);
    // One-shots that ended are gone for good.
    std::erase_if(oneShots_, [this](Voice& voice) {
        if (voice.state != State::Stopped) return false;
        releaseVoice(voice);
        return true;
    });
}

void SoundChannel::submit(Voice& voice, bool held, const ListenerFrame& listener) {
    if (!voice.clip) return;
    if (voice.id == 0) {
        if (voice.state == State::Stopped) return;  // never heard: nothing to tell the device
        voice.id = system_->newVoiceId();
    }
    const float blend = std::clamp(std::isnan(settings.spatialBlend) ? 0.0f : settings.spatialBlend, 0.0f, 1.0f);
    // The inverse rotation turns the world offset into the listener's own axes.
    const glm::vec3 offset = glm::inverse(listener.rotation) * (settings.position - listener.position);
    const float attenuation = distanceAttenuation(settings, glm::length(offset));

    VoiceOutput output;
    output.clip = voice.clip;
    output.audible = voice.state == State::Playing && !held;
    output.time = voice.time;
    output.starts = voice.starts;
    // The last factor goes from 1 to the attenuation as blend rises: attenuation 0.25 at blend 0.5
    // gives 0.625.
    output.gain = usableVolume(settings.volume) * voice.volumeScale * system_->mixer().gain(settings.output) *
                  (1.0f + (attenuation - 1.0f) * blend);
    output.pitch = usablePitch(settings.pitch);
    output.loop = &voice == &main_ && settings.loop;
    output.direction = offset * blend;
    system_->backend().submit(voice.id, output);
}

void SoundChannel::releaseVoice(Voice& voice) {
    // Id 0 makes this a no-op, so releasing twice is harmless, and a voice used again gets a new
    // id at its next submit.
    if (voice.id != 0 && system_) system_->backend().release(voice.id);
    voice.id = 0;
}

}  // namespace engine
