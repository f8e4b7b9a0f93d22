#pragma once
// SoundChannel: the sound of one source: its settings, its clip with a playback position, and
// the one-shots playing over it. The position advances only when the AudioSystem updates, with
// the engine's clock, so a run without a device behaves like one with a device.
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_mixer.h"

namespace engine {

class AudioClip;
class AudioSystem;
struct ListenerFrame;

// What a source is set to; the system reads it on every update.
struct SoundSettings {
    float volume = 1.0f;         // clamped to [0, 1] where it is used
    float pitch = 1.0f;          // playback speed; clamped to [0, 8]
    bool loop = false;
    float spatialBlend = 0.0f;   // 0: heard the same everywhere; 1: from `position`
    bool ignoreListenerPause = false;
    MixerGroup output = MixerGroup::Master;
    glm::vec3 position{0.0f};    // world position, for spatial sounds
    float minDistance = 1.0f;    // full volume up to here...
    float maxDistance = 500.0f;  // ...then falling as minDistance / distance, down to here
};

class SoundChannel {
public:
    // A channel of `system`, or a detached one (nullptr) that keeps state but is never advanced.
    explicit SoundChannel(AudioSystem* system = nullptr);
    ~SoundChannel();
    SoundChannel(const SoundChannel&) = delete;
    SoundChannel& operator=(const SoundChannel&) = delete;

    AudioSystem* system() const { return system_; }

    SoundSettings settings;
    // Runs at the start of every update of this channel while it plays, is paused or holds a
    // voice (its owner copies its settings in); a silent channel is passed over.
    std::function<void(SoundChannel&)> beforeUpdate;

    // Setting the clip it already has changes nothing; another clip stops the main sound.
    void setClip(std::shared_ptr<const AudioClip> clip);
    const std::shared_ptr<const AudioClip>& clip() const { return main_.clip; }

    // Plays the clip from the start, or continues it where pause() left it.
    void play();
    // Stops advancing the clip and its one-shots, keeping the position.
    void pause();
    // Continues after pause(); nothing when not paused.
    void unpause();
    // Ends the clip (position back to 0) and every one-shot.
    void stop();
    // Plays `clip` once over whatever plays, at volume × volumeScale; it ends on its own.
    void playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);

    // The main clip is playing: also while a listener pause holds it, not while paused.
    bool isPlaying() const { return main_.state == State::Playing; }
    bool isPaused() const { return main_.state == State::Paused; }
    // Position in the main clip, seconds; 0 when stopped and after the clip ended.
    double time() const { return main_.time; }
    // Moves the main clip's position (clamped into the clip).
    void setTime(double seconds);
    // One-shots still playing.
    std::size_t oneShotCount() const { return oneShots_.size(); }

private:
    friend class AudioSystem;
    enum class State { Stopped, Playing, Paused };
    struct Voice {
        VoiceId id = 0;
        std::shared_ptr<const AudioClip> clip;
        State state = State::Stopped;
        double time = 0;
        float volumeScale = 1.0f;
        std::uint32_t starts = 0;
        bool fresh = false;  // started since the last update: the device starts it at this one
    };

    // Advances the position by `seconds` of the engine's clock (unless the listener pause holds
    // it) and reports the result to the backend. Called by the AudioSystem.
    void update(double seconds, bool listenerPaused, const ListenerFrame& listener);
    void advance(Voice& voice, double seconds, bool loop);
    void submit(Voice& voice, bool held, const ListenerFrame& listener);
    void releaseVoice(Voice& voice);
    void detach();
    void startVoice(Voice& voice);

    AudioSystem* system_ = nullptr;
    Voice main_;
    std::vector<Voice> oneShots_;
};

}  // namespace engine
