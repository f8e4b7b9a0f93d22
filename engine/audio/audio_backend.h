#pragma once
// AudioBackend: where the sound of the voices goes. The engine keeps the state of every voice
// (position in the clip, playing or not); a backend only makes that state heard, or not.
#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec3.hpp>

namespace engine {

class AudioClip;

using VoiceId = std::uint64_t;

// What one voice should sound like after an update.
struct VoiceOutput {
    std::shared_ptr<const AudioClip> clip;
    bool audible = false;     // playing, and not held by a pause
    double time = 0;          // position in the clip, seconds
    std::uint32_t starts = 0; // rises whenever the position jumps (play from the start, seek)
    float gain = 0;           // volume × one-shot scale × mixer × distance attenuation
    float pitch = 1;
    bool loop = false;
    // Where the sound comes from, relative to the listener (x right, y up, z ahead), already
    // scaled by the spatial blend: (0,0,0) for a 2D sound.
    glm::vec3 direction{0.0f};
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // True when sound really goes to a device.
    virtual bool hasDevice() const = 0;
    // The device's name, for the log: "none" without one.
    virtual std::string description() const { return "none"; }
    // The voice's state after this update; called for every live voice on every update.
    virtual void submit(VoiceId voice, const VoiceOutput& output) = 0;
    // The voice is gone: silence it and free what it held.
    virtual void release(VoiceId voice) = 0;
    // Called once after all the voices of an update were submitted.
    virtual void endUpdate() {}
};

}  // namespace engine
