#pragma once
// AudioSource: a component that plays clips from its object's place in the world. Its fields
// are what content sets; the sound itself runs in a SoundChannel of the engine's AudioSystem,
// which takes the fields and the object's position at every update.
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/behaviour.h"
#include "engine/core/fields.h"

namespace engine {

class SoundChannel;

class AudioSource : public Behaviour {
public:
    AudioSource();
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    // 0: heard the same everywhere (music, interface); 1: from the object's position.
    float spatialBlend = 0.0f;
    // Keeps playing through the global listener pause (music that fades by itself).
    bool ignoreListenerPause = false;
    MixerGroup output = MixerGroup::Master;
    // Starts playing when it becomes enabled.
    bool playOnAwake = false;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;

    static constexpr auto fields() {
        return std::tuple{field("clip", &AudioSource::clip),
                          field("volume", &AudioSource::volume).atLeast(0),
                          field("pitch", &AudioSource::pitch).atLeast(0),
                          field("loop", &AudioSource::loop),
                          field("spatialBlend", &AudioSource::spatialBlend).range(0, 1),
                          field("ignoreListenerPause", &AudioSource::ignoreListenerPause),
                          field("output", &AudioSource::output),
                          field("playOnAwake", &AudioSource::playOnAwake),
                          field("minDistance", &AudioSource::minDistance).atLeast(0).notAbove("maxDistance"),
                          field("maxDistance", &AudioSource::maxDistance).atLeast(0)};
    }

    // Plays `clip` from the start, or continues where pause() left the same clip.
    void play();
    void pause();
    void unpause();
    void stop();
    // Plays `oneShot` once over whatever plays, at volume × volumeScale.
    void playOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);
    // The clip plays (also while the listener pause holds it).
    bool isPlaying() const;
    // Position in the clip, seconds; 0 when stopped or after the clip ended.
    double time() const;
    void setTime(double seconds);

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

private:
    // The channel, made as the object goes live (or when first needed); nullptr before.
    SoundChannel* channel() const;
    void copySettings(SoundChannel& channel) const;

    mutable std::unique_ptr<SoundChannel> channel_;
};

// Mixer groups in content by name: "Master", "Music" or "SFX".
template <>
struct FieldCodec<MixerGroup> {
    static void read(const Json& json, MixerGroup& value, LoadContext& context);
    static Json write(const MixerGroup& value, const AssetStore*);
    static void remap(MixerGroup&, const RemapTable&) {}
};

}  // namespace engine
