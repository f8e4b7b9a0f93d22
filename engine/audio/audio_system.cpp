#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cstdio>

#include "engine/audio/audio_error.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/audio/openal_backend.h"
#include "engine/audio/sound_channel.h"

namespace engine {

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<NullAudioBackend>()) {}

AudioSystem::~AudioSystem() {
    for (SoundChannel* channel : channels_)
        if (channel) channel->detach();
}

std::unique_ptr<AudioSystem> AudioSystem::create(bool wantDevice) {
    if (!wantDevice) return std::make_unique<AudioSystem>();
    try {
        return std::make_unique<AudioSystem>(std::make_unique<OpenAlBackend>());
    } catch (const AudioError& error) {
        std::fprintf(stderr, "audio: %s; playing without sound\n", error.what());
        return std::make_unique<AudioSystem>();
    }
}

void AudioSystem::add(SoundChannel* channel) { channels_.push_back(channel); }

void AudioSystem::remove(SoundChannel* channel) {
    // Entries are only cleared here, so that a channel may go while an update walks the list.
    std::replace(channels_.begin(), channels_.end(), channel, static_cast<SoundChannel*>(nullptr));
}

void AudioSystem::updateFrame(std::int64_t frame, double seconds) {
    if (frame == lastFrame_) return;
    lastFrame_ = frame;
    update(seconds);
}

void AudioSystem::update(double seconds) {
    seconds = std::max(seconds, 0.0);
    // Index loop: channels made during the update join the list and are updated too.
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        SoundChannel* channel = channels_[i];
        if (!channel) continue;
        channel->update(seconds, listenerPaused_, listener_);
    }
    std::erase(channels_, nullptr);
    backend_->endUpdate();
}

}  // namespace engine
