/*
 * Drives one SoundChannel per source, with the public fields as the master copy of the settings.
 * play() and playOneShot() push all the fields into the channel first, and a callback on the
 * channel repeats that copy for its updates. Queries and seeks hand over just the clip. Without an
 * engine there is no channel, so controls do nothing and queries answer false or 0.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_system.h"
#include "engine/audio/sound_channel.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"

namespace engine {

// Constructor and destructor are defined here because the header only forward-declares
// SoundChannel, and unique_ptr needs the complete type to delete it.
AudioSource::AudioSource() = default;
AudioSource::~AudioSource() = default;

SoundChannel* AudioSource::channel() const {
    if (channel_) return channel_.get();
    Engine* owner = engine();
    if (!owner) return nullptr;  // a template: it never sounds
    channel_ = std::make_unique<SoundChannel>(&AudioSystem::of(*owner));
    // Capturing a bare this works because the source owns the channel, so the callback goes when
    // the source does.
    channel_->beforeUpdate = [this](SoundChannel& c) { copySettings(c); };
    copySettings(*channel_);
    return channel_.get();
}

void AudioSource::copySettings(SoundChannel& channel) const {
    channel.setClip(clip);
    SoundSettings& s = channel.settings;
    s.volume = volume;
    s.pitch = pitch;
    s.loop = loop;
    s.spatialBlend = spatialBlend;
    s.ignoreListenerPause = ignoreListenerPause;
    s.output = output;
    s.minDistance = minDistance;
    s.maxDistance = maxDistance;
    // A snapshot of the world position; a moving object is followed only because this copy is
    // repeated.
    s.position = transform().position();
}

void AudioSource::play() {
    if (SoundChannel* c = channel()) {
        // Fields set since the last update, such as a new clip, must reach the channel before it
        // starts.
        copySettings(*c);
        c->play();
    }
}

void AudioSource::pause() {
    if (SoundChannel* c = channel()) c->pause();
}

void AudioSource::unpause() {
    if (SoundChannel* c = channel()) c->unpause();
}

void AudioSource::stop() {
    if (SoundChannel* c = channel()) c->stop();
}

void AudioSource::playOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (SoundChannel* c = channel()) {
        copySettings(*c);
        c->playOneShot(std::move(oneShot), volumeScale);
    }
}

bool AudioSource::isPlaying() const {
    SoundChannel* c = channel();
    if (!c) return false;
    c->setClip(clip);  // a clip changed since the last update has stopped the old one
    return c->isPlaying();
}

double AudioSource::time() const {
    SoundChannel* c = channel();
    if (!c) return 0.0;
    c->setClip(clip);
    return c->time();
}

void AudioSource::setTime(double seconds) {
    if (SoundChannel* c = channel()) {
        // The clip goes first so that the seek lands in the current one, not in one replaced since
        // the last update.
        c->setClip(clip);
        c->setTime(seconds);
    }
}

void AudioSource::onCreate() {
    // Made now, while the object is being built, so that a sound's first play allocates nothing.
    channel();
}

void AudioSource::onEnable() {
    if (playOnAwake) play();
}

void AudioSource::onDisable() {
    // A source on an inactive object makes no sound, as on a real device.
    if (channel_) channel_->stop();
}

void FieldCodec<MixerGroup>::read(const Json& json, MixerGroup& value, LoadContext& context) {
    // A value that is not a string fails the same way as an unknown name.
    const auto group = json.is_string() ? AudioMixer::groupByName(json.get<std::string>()) : std::nullopt;
    if (!group) context.fail("expected a mixer group: \"Master\", \"Music\" or \"SFX\"");
    value = *group;
}

Json FieldCodec<MixerGroup>::write(const MixerGroup& value, const AssetStore*) {
    return std::string(AudioMixer::groupName(value));
}

}  // namespace engine
