/*
 * Filters the last submitted outputs down to those that can be heard, in no particular order.
 */
#include "engine/audio/null_audio_backend.h"

namespace engine {

std::vector<VoiceOutput> NullAudioBackend::heard() const {
    std::vector<VoiceOutput> result;
    for (const auto& [id, output] : voices_)
        if (output.audible && output.gain > 0.0f) result.push_back(output);
    return result;
}

}  // namespace engine
