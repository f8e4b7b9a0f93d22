/*
 * Checks the mixer's level arithmetic without a device: decibels to gain and back, named
 * parameters that set a group's level, and finding groups by name. A group's gain is its own level
 * times the master's, so the tests set levels and read back the product.
 */
#include "engine/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

TEST(AudioMixer, DecibelsTurnIntoGain) {
    struct Case {
        float decibels;
        float gain;
    };
    // Gain is 10^(dB/20), so -20 gives 0.1. At -80 and below it is exactly zero, while -79.9 still
    // gives a little; NaN counts as silence.
    const Case cases[] = {{0.0f, 1.0f},       {-6.0206f, 0.5f}, {-20.0f, 0.1f}, {-40.0f, 0.01f},
                          {-79.9f, 1.0116e-4f}, {-80.0f, 0.0f},   {-200.0f, 0.0f}, {6.0206f, 2.0f},
                          {NAN, 0.0f}};
    // The tolerance is a thousandth of the expected gain, plus a tiny constant for the cases that
    // expect zero.
    for (const Case& c : cases) EXPECT_NEAR(decibelsToGain(c.decibels), c.gain, c.gain * 1e-3f + 1e-9f) << c.decibels;
    EXPECT_FLOAT_EQ(gainToDecibels(1.0f), 0.0f);
    EXPECT_NEAR(gainToDecibels(0.5f), -6.0206f, 1e-3f);
    EXPECT_FLOAT_EQ(gainToDecibels(0.0f), kSilentDecibels);
}

TEST(AudioMixer, ExposedParametersSetTheirGroupOnly) {
    AudioMixer mixer;
    EXPECT_TRUE(mixer.setFloat("sfxVol", -20.0f));
    EXPECT_TRUE(mixer.setFloat("musicVol", -6.0206f));
    EXPECT_FLOAT_EQ(*mixer.getFloat("sfxVol"), -20.0f);
    EXPECT_NEAR(mixer.gain(MixerGroup::Sfx), 0.1f, 1e-6f);
    EXPECT_NEAR(mixer.gain(MixerGroup::Music), 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(mixer.gain(MixerGroup::Master), 1.0f);

    // The master level scales both groups under it.
    mixer.setGroupDecibels(MixerGroup::Master, -6.0206f);
    // 0.1 for the group times 0.5 for the master.
    EXPECT_NEAR(mixer.gain(MixerGroup::Sfx), 0.05f, 1e-4f);

    // Out-of-range levels are clamped; unknown names change nothing.
    EXPECT_TRUE(mixer.setFloat("musicVol", -1000.0f));
    EXPECT_FLOAT_EQ(*mixer.getFloat("musicVol"), kSilentDecibels);
    EXPECT_FLOAT_EQ(mixer.gain(MixerGroup::Music), 0.0f);
    EXPECT_FALSE(mixer.setFloat("masterVolume", 0.0f));
    // Parameter names are case-sensitive, unlike the group names below.
    EXPECT_FALSE(mixer.getFloat("SFXVOL").has_value());
}

TEST(AudioMixer, GroupsAreFoundByName) {
    EXPECT_EQ(AudioMixer::groupByName("music"), MixerGroup::Music);
    EXPECT_EQ(AudioMixer::groupByName("SFX"), MixerGroup::Sfx);
    EXPECT_EQ(AudioMixer::groupByName("Master"), MixerGroup::Master);
    EXPECT_FALSE(AudioMixer::groupByName("voices").has_value());
}

}  // namespace
}  // namespace engine
