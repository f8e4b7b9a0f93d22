/*
 * Drives sound channels by hand against an AudioSystem over a null backend, with no engine, scene
 * or files. A test sets a channel's clip and settings, calls play() or playOneShot() and then
 * audio->update() with a number of seconds. That update moves the positions and brings the
 * backend's voices up to date, so null->heard() is read after it. The first update after a start
 * only begins the sound at zero, which is why the expected times leave that step out.
 */
#include "engine/audio/sound_channel.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_backend.h"
#include "test_tones.h"

namespace engine {
namespace {

class SoundChannelTest : public ::testing::Test {
protected:
    SoundChannelTest() {
        auto backend = std::make_unique<NullAudioBackend>();
        // Kept before the move, because the system owns the backend afterwards and the tests still
        // need to look into it.
        null = backend.get();
        audio = std::make_unique<AudioSystem>(std::move(backend));
    }
    // Plays from the start; the first update starts it on the device, later ones advance it.
    void start(SoundChannel& channel) {
        channel.play();
        // The half second is there to show that the starting update does not count, however long
        // it is.
        audio->update(0.5);
        ASSERT_DOUBLE_EQ(channel.time(), 0.0);
    }
    // Returns copies of the audible voices, picked by clip name, so the result stays as it was
    // when later updates change the backend's list.
    std::vector<VoiceOutput> heardClip(const std::string& name) const {
        std::vector<VoiceOutput> result;
        for (const VoiceOutput& v : null->heard())
            if (v.clip->name() == name) result.push_back(v);
        return result;
    }

    NullAudioBackend* null = nullptr;
    // Channels are declared inside the tests and so are destroyed before this system.
    std::unique_ptr<AudioSystem> audio;
    std::shared_ptr<AudioClip> second = testing::toneClip(1.0, "second");
};

TEST_F(SoundChannelTest, PositionAdvancesWithTheClockAndPitchUntilTheClipEnds) {
    SoundChannel channel(audio.get());
    channel.setClip(second);
    start(channel);
    audio->update(0.25);
    audio->update(0.25);
    EXPECT_DOUBLE_EQ(channel.time(), 0.5);
    channel.settings.pitch = 2.0f;
    audio->update(0.2);
    // At double pitch 0.2 s of real time covers 0.4 s of clip, so 0.5 becomes 0.9.
    EXPECT_DOUBLE_EQ(channel.time(), 0.9);
    EXPECT_TRUE(channel.isPlaying());
    EXPECT_EQ(heardClip("second").size(), 1u);

    audio->update(0.1);  // 0.2 s of clip: past its end
    EXPECT_FALSE(channel.isPlaying());
    EXPECT_DOUBLE_EQ(channel.time(), 0.0);
    EXPECT_TRUE(null->heard().empty());
}

TEST_F(SoundChannelTest, LoopingWrapsAround) {
    SoundChannel channel(audio.get());
    channel.setClip(second);
    channel.settings.loop = true;
    start(channel);
    // One update may span several rounds: 2.25 s over a 1 s clip is two rounds and 0.25 s.
    audio->update(2.25);
    EXPECT_TRUE(channel.isPlaying());
    EXPECT_NEAR(channel.time(), 0.25, 1e-9);
}

TEST_F(SoundChannelTest, PlayAfterPauseContinuesOnTheSameClipAndRestartsOtherwise) {
    SoundChannel channel(audio.get());
    channel.setClip(second);
    start(channel);
    audio->update(0.4);
    channel.pause();
    // Time that passes during a pause is not made up later: the position stays at 0.4, and the
    // next 0.1 s after play() gives 0.5.
    audio->update(5.0);
    EXPECT_FALSE(channel.isPlaying());
    EXPECT_TRUE(channel.isPaused());
    EXPECT_DOUBLE_EQ(channel.time(), 0.4);
    EXPECT_TRUE(null->heard().empty());

    channel.setClip(second);  // the clip it has: no change
    channel.play();
    audio->update(0.1);
    EXPECT_NEAR(channel.time(), 0.5, 1e-9);

    channel.play();  // while playing: from the start
    // This update starts the clip again, so the position is zero and not 0.1.
    audio->update(0.1);
    EXPECT_DOUBLE_EQ(channel.time(), 0.0);
    audio->update(0.3);
    EXPECT_NEAR(channel.time(), 0.3, 1e-9);

    channel.pause();
    channel.setClip(testing::toneClip(1.0, "other"));  // another clip: stops
    EXPECT_FALSE(channel.isPaused());
    channel.play();
    // The pause was dropped with the old clip, so play() begins the new one at zero instead of
    // resuming at 0.3.
    audio->update(0.2);
    EXPECT_DOUBLE_EQ(channel.time(), 0.0);

    channel.stop();
    audio->update(0.2);
    EXPECT_FALSE(channel.isPlaying());
    EXPECT_DOUBLE_EQ(channel.time(), 0.0);

    channel.play();
    audio->update(0.1);
    ASSERT_EQ(null->heard().size(), 1u);
    channel.setClip(nullptr);  // no clip: silence, not the old clip playing on
    audio->update(0.1);
    EXPECT_TRUE(null->heard().empty());
}

TEST_F(SoundChannelTest, ListenerPauseHoldsEverySourceButThoseThatIgnoreIt) {
    SoundChannel effect(audio.get()), music(audio.get()), oneShots(audio.get());
    effect.setClip(second);
    effect.settings.loop = true;
    music.setClip(testing::toneClip(10.0, "music"));
    music.settings.ignoreListenerPause = true;
    effect.play();
    music.play();
    // Three seconds outlast the updates in this test, so the one-shot cannot end by itself and
    // spoil the counts.
    oneShots.playOneShot(testing::toneClip(3.0, "shot"));
    audio->update(0.1);
    audio->update(0.2);
    ASSERT_EQ(null->heard().size(), 3u);

    audio->setListenerPaused(true);
    audio->update(0.5);
    audio->update(0.5);
    ASSERT_EQ(null->heard().size(), 1u);
    EXPECT_EQ(null->heard()[0].clip->name(), "music");
    // The starting 0.1 s does not count, then 0.2 + 0.5 + 0.5 = 1.2. The effect stops counting at
    // 0.2, when the pause begins.
    EXPECT_NEAR(music.time(), 1.2, 1e-9);
    EXPECT_NEAR(effect.time(), 0.2, 1e-9);  // held, still counted as playing
    EXPECT_TRUE(effect.isPlaying());
    EXPECT_EQ(oneShots.oneShotCount(), 1u);

    // A sound started during the pause waits for it to end.
    SoundChannel late(audio.get());
    late.setClip(testing::toneClip(1.0, "late"));
    late.play();
    audio->update(0.3);
    EXPECT_TRUE(heardClip("late").empty());

    audio->setListenerPaused(false);
    audio->update(0.1);
    // Effect, music, the one-shot and the late sound. The late one is started by this very update,
    // so its position is still zero while the effect moves on to 0.3.
    EXPECT_EQ(null->heard().size(), 4u);
    EXPECT_NEAR(effect.time(), 0.3, 1e-9);
    EXPECT_DOUBLE_EQ(late.time(), 0.0);
}

TEST_F(SoundChannelTest, OneShotPlaysAtItsVolumeScaleAndEndsOnItsOwn) {
    audio->mixer().setFloat("sfxVol", -6.0206f);
    SoundChannel channel(audio.get());
    channel.settings.volume = 0.8f;
    channel.settings.output = MixerGroup::Sfx;
    channel.playOneShot(testing::toneClip(0.5, "click"), 0.3f);
    channel.playOneShot(testing::toneClip(0.5, "click"), 1.0f);
    audio->update(0.1);
    const auto heard = heardClip("click");
    ASSERT_EQ(heard.size(), 2u);
    // The order of the voices is not relied on, so the two gains are sorted first.
    const float low = std::min(heard[0].gain, heard[1].gain), high = std::max(heard[0].gain, heard[1].gain);
    // Channel volume, one-shot scale and group gain multiply: 0.8 * 0.3 * 0.5 = 0.12, and 0.4 for
    // the shot at full scale.
    EXPECT_NEAR(low, 0.8f * 0.3f * 0.5f, 1e-4f);
    EXPECT_NEAR(high, 0.8f * 0.5f, 1e-4f);
    EXPECT_FALSE(channel.isPlaying());  // the main clip is untouched

    audio->update(0.3);
    // The first update only started the 0.5 s clicks, so they stand at 0.3 s here and pass their
    // end with the next 0.3 s.
    EXPECT_EQ(channel.oneShotCount(), 2u);
    audio->update(0.3);
    EXPECT_EQ(channel.oneShotCount(), 0u);
    EXPECT_TRUE(null->voices().empty());  // the device was told to let them go
}

TEST_F(SoundChannelTest, SpatialBlendGoesFromEverywhereToPositional) {
    SoundChannel channel(audio.get());
    channel.setClip(second);
    channel.settings.position = {10.0f, 0.0f, 0.0f};
    struct Case {
        float blend;
        float gain;
        float directionX;
    };
    // At distance 10 the positional gain is 0.1. Blend 0.5 takes the middle of 1 and 0.1, which is
    // 0.55, and shortens the direction from 10 to 5.
    const Case cases[] = {{0.0f, 1.0f, 0.0f}, {0.5f, 0.55f, 5.0f}, {1.0f, 0.1f, 10.0f}};
    for (const Case& c : cases) {
        channel.settings.spatialBlend = c.blend;
        channel.play();
        // An update of zero seconds passes the new settings to the backend without moving the
        // clip. Calling play() again replaces the running voice, so there is still one.
        audio->update(0.0);
        ASSERT_EQ(null->heard().size(), 1u);
        EXPECT_NEAR(null->heard()[0].gain, c.gain, 1e-5f) << c.blend;
        EXPECT_NEAR(null->heard()[0].direction.x, c.directionX, 1e-5f) << c.blend;
    }
    // A listener turned to face +x hears the source ahead of it.
    audio->setListener({glm::vec3(0.0f), glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0))});
    // The blend is still 1 from the last case. A quarter turn about y carries forward from +z to
    // +x, so the source at x = 10 is now at z = 10 for the listener.
    audio->update(0.0);
    EXPECT_NEAR(null->heard()[0].direction.z, 10.0f, 1e-4f);
    EXPECT_NEAR(null->heard()[0].direction.x, 0.0f, 1e-4f);
}

TEST_F(SoundChannelTest, OddSettingsStaySafe) {
    SoundChannel channel(audio.get());
    channel.play();  // no clip: nothing happens
    channel.playOneShot(nullptr);
    channel.setTime(0.5);
    EXPECT_FALSE(channel.isPlaying());
    channel.setClip(second);
    channel.settings.volume = 7.0f;
    channel.settings.pitch = -3.0f;
    start(channel);
    audio->update(1.0);
    EXPECT_DOUBLE_EQ(channel.time(), 0.0);  // negative pitch counts as standing still
    // The volume of 7 is limited to 1.
    EXPECT_FLOAT_EQ(null->heard()[0].gain, 1.0f);
    channel.setTime(99.0);
    // A time past the end is brought back inside the clip, below its length.
    EXPECT_LT(channel.time(), second->length());
}

TEST(AudioSystem, MutedSystemOpensNoDevice) {
    auto audio = AudioSystem::create(false);
    EXPECT_FALSE(audio->hasDevice());
    SoundChannel channel(audio.get());
    audio.reset();  // the system may go before its channels
    // The channel was given a plain pointer to a system that is now gone, so play() must cope
    // without it. The test passes if the call returns.
    channel.play();
}

}  // namespace
}  // namespace engine
