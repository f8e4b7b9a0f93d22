#pragma once
// OpenAlBackend: the sound device through OpenAL Soft. Each voice gets an OpenAL source that
// follows the engine's state: it plays while the voice is audible, and is moved to the voice's
// position when it is started, seeked, or has drifted from the engine's clock.
#include <memory>

#include "engine/audio/audio_backend.h"

namespace engine {

class OpenAlBackend final : public AudioBackend {
public:
    // Opens the default device; throws AudioError when there is none.
    OpenAlBackend();
    ~OpenAlBackend() override;

    bool hasDevice() const override { return true; }
    std::string description() const override;
    void submit(VoiceId voice, const VoiceOutput& output) override;
    void release(VoiceId voice) override;
    // Frees the device buffers of clips that nothing holds any more.
    void endUpdate() override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
