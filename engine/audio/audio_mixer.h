#pragma once
// AudioMixer: the groups every sound goes through (master, with music and sound effects under
// it) and the decibel parameters that code may set by name.
#include <array>
#include <optional>
#include <string_view>

namespace engine {

// Output groups of the mixer; Music and Sfx go through Master.
enum class MixerGroup : int { Master = 0, Music = 1, Sfx = 2 };

// At or below this level a group is silent (gain 0), not merely very quiet.
inline constexpr float kSilentDecibels = -80.0f;
// The loudest a group may be raised.
inline constexpr float kMaxDecibels = 20.0f;

// Linear gain of a level in decibels: 10^(dB/20), and exactly 0 at or below -80 dB.
float decibelsToGain(float decibels);
// Decibels of a linear gain: 20·log10(gain), -80 for gains of 0.0001 and less.
float gainToDecibels(float gain);

class AudioMixer {
public:
    // Name of a group in content ("Master", "Music", "SFX"; any letter case), or nothing.
    static std::optional<MixerGroup> groupByName(std::string_view name);
    static std::string_view groupName(MixerGroup group);

    // Sets an exposed parameter ("sfxVol", "musicVol") in decibels, clamped to [-80, 20].
    // Answers false, changing nothing, for a name the mixer does not expose.
    bool setFloat(std::string_view parameter, float decibels);
    // The parameter's level in decibels, or nothing for a name the mixer does not expose.
    std::optional<float> getFloat(std::string_view parameter) const;

    // A group's own level in decibels (clamped to [-80, 20]; NaN counts as silent).
    void setGroupDecibels(MixerGroup group, float decibels);
    float groupDecibels(MixerGroup group) const { return decibels_[index(group)]; }
    // The gain a sound routed to `group` gets: its own gain times that of the groups above it.
    float gain(MixerGroup group) const;

private:
    static std::size_t index(MixerGroup group) { return static_cast<std::size_t>(group); }
    static std::optional<MixerGroup> exposedGroup(std::string_view parameter);
    std::array<float, 3> decibels_{0.0f, 0.0f, 0.0f};
};

}  // namespace engine
