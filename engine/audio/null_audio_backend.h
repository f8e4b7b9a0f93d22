#pragma once
// NullAudioBackend: no device (--mute, headless, tests). It remembers what each voice would
// sound like, so tests can ask what is heard.
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

class NullAudioBackend final : public AudioBackend {
public:
    bool hasDevice() const override { return false; }
    void submit(VoiceId voice, const VoiceOutput& output) override { voices_[voice] = output; }
    void release(VoiceId voice) override { voices_.erase(voice); }

    // The voices that would be heard now: audible with a gain above 0.
    std::vector<VoiceOutput> heard() const;
    // Every live voice's last output.
    const std::unordered_map<VoiceId, VoiceOutput>& voices() const { return voices_; }

private:
    std::unordered_map<VoiceId, VoiceOutput> voices_;
};

}  // namespace engine
