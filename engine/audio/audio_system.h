#pragma once
// AudioSystem: one per engine. Owns the mixer, the output backend (a device, or none) and the
// global listener pause, and advances every SoundChannel with the engine's clock.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_mixer.h"

namespace engine {

class Engine;
class SoundChannel;

// Where the listener stands and which way it looks (+z ahead, +x right, +y up).
struct ListenerFrame {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

class AudioSystem {
public:
    // With no backend given, sound goes nowhere (NullAudioBackend).
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend = nullptr);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The default device through OpenAL when `wantDevice`, else none. A device that cannot be
    // opened gives a system without one and a line on standard error: the game plays on silently.
    static std::unique_ptr<AudioSystem> create(bool wantDevice);
    // The engine's AudioSystem service; an engine that was given none gets one without a device.
    static AudioSystem& of(Engine& engine);

    AudioMixer& mixer() { return mixer_; }
    const AudioMixer& mixer() const { return mixer_; }
    AudioBackend& backend() { return *backend_; }
    bool hasDevice() const { return backend_->hasDevice(); }

    // The global pause: holds every channel except those that ignore it.
    void setListenerPaused(bool paused) { listenerPaused_ = paused; }
    bool listenerPaused() const { return listenerPaused_; }

    void setListener(const ListenerFrame& frame) { listener_ = frame; }
    const ListenerFrame& listener() const { return listener_; }

    // Advances every channel by `seconds` of the engine's real (unscaled) frame time, times each
    // channel's pitch, and brings the backend up to date. Called once per frame.
    void update(double seconds);
    // update(), at most once per frame number: every scene asks, the first one does it.
    void updateFrame(std::int64_t frame, double seconds);

private:
    friend class SoundChannel;
    void add(SoundChannel* channel);
    void remove(SoundChannel* channel);
    VoiceId newVoiceId() { return nextVoice_++; }

    std::unique_ptr<AudioBackend> backend_;
    AudioMixer mixer_;
    bool listenerPaused_ = false;
    ListenerFrame listener_;
    std::vector<SoundChannel*> channels_;
    VoiceId nextVoice_ = 1;
    std::int64_t lastFrame_ = -1;
};

}  // namespace engine
