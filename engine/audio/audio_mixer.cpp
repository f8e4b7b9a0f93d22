/*
 * Keeps one decibel level per group and turns it into linear gain on request. Levels are clamped
 * when stored, and named parameters go through the same setter, so both routes obey the same
 * limits. Groups multiply rather than add, because the stored decibels are converted first.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace engine {
namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    // Sizes are compared first because std::equal reads as many characters of b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower is undefined for negative values, which a plain char may hold; hence
               // the casts.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

float clampDecibels(float decibels) {
    // std::clamp would let NaN through, so it is settled first.
    if (std::isnan(decibels)) return kSilentDecibels;
    return std::clamp(decibels, kSilentDecibels, kMaxDecibels);
}

}  // namespace

float decibelsToGain(float decibels) {
    if (std::isnan(decibels) || decibels <= kSilentDecibels) return 0.0f;
    return std::pow(10.0f, std::min(decibels, kMaxDecibels) / 20.0f);
}

float gainToDecibels(float gain) {
    // Written as a negation so that NaN also lands here; 0.0001 is exactly where 20·log10 reaches
    // -80.
    if (!(gain > 0.0001f)) return kSilentDecibels;
    return std::min(20.0f * std::log10(gain), kMaxDecibels);
}

std::optional<MixerGroup> AudioMixer::groupByName(std::string_view name) {
    for (MixerGroup group : {MixerGroup::Master, MixerGroup::Music, MixerGroup::Sfx})
        if (equalsIgnoringCase(name, groupName(group))) return group;
    return std::nullopt;
}

std::string_view AudioMixer::groupName(MixerGroup group) {
    switch (group) {
        case MixerGroup::Music: return "Music";
        case MixerGroup::Sfx: return "SFX";
        case MixerGroup::Master: break;
    }
    return "Master";
}

// Names must match in case here, and Master has no parameter.
std::optional<MixerGroup> AudioMixer::exposedGroup(std::string_view parameter) {
    if (parameter == "sfxVol") return MixerGroup::Sfx;
    if (parameter == "musicVol") return MixerGroup::Music;
    return std::nullopt;
}

bool AudioMixer::setFloat(std::string_view parameter, float decibels) {
    const auto group = exposedGroup(parameter);
    if (!group) return false;
    setGroupDecibels(*group, decibels);
    return true;
}

std::optional<float> AudioMixer::getFloat(std::string_view parameter) const {
    const auto group = exposedGroup(parameter);
    if (!group) return std::nullopt;
    return groupDecibels(*group);
}

void AudioMixer::setGroupDecibels(MixerGroup group, float decibels) {
    decibels_[index(group)] = clampDecibels(decibels);
}

float AudioMixer::gain(MixerGroup group) const {
    // With Master and Music both at -20 dB, Music gets 0.1 × 0.1 = 0.01; a silent Master gives 0
    // for every group.
    float result = decibelsToGain(decibels_[index(MixerGroup::Master)]);
    if (group != MixerGroup::Master) result *= decibelsToGain(decibels_[index(group)]);
    return result;
}

}  // namespace engine
