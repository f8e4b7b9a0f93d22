/*
 * Plays the audio manager's music through menu, game, pause and scene change, and reads the
 * volume, clip and position after set times. Music is heard through one source, whose clip is
 * swapped, so a track change shows as a different clip on the same object. Fades are linear, 3 s
 * up and 2 s down, which is why many checks sit halfway, at a volume of 0.5. A sequencer that
 * looks about once a second starts the next game track, so the tests wait a little over a second
 * for it.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "game/audio/audio_manager.h"
#include "game/core/run_state.h"
#include "ui_world.h"

using game::AudioManager;

namespace {

// The real audio manager template on a silent device; clip positions advance with the frames.
class Music : public ::testing::Test {
protected:
    // Takes the manager and its music source from the instantiated template, then runs one frame
    // before any test acts on them.
    Music() {
        engine::GameObject& root = world.engine->instantiate(world.engine->templates().get("Scene/Audio"));
        audio = root.getComponent<AudioManager>();
        music = audio->bgMusic.get();
        world.engine->runFrame(0.01);
    }
    // Lets the playing track run out.
    void endTrack() { music->setTime(music->clip->length() - 0.001); }
    // Finds the clip now on the music source among the game tracks; -1 means it is some other
    // clip, such as the menu music.
    int trackIndex() const {
        for (std::size_t i = 0; i < audio->gameMusics.size(); ++i)
            if (audio->gameMusics[i] == music->clip) return static_cast<int>(i);
        return -1;
    }

    uitest::World world;
    AudioManager* audio = nullptr;
    engine::AudioSource* music = nullptr;
};

TEST_F(Music, VolumesBecomeMixerDecibelsWithSilenceAtMinusEighty) {
    struct Case {
        float volume;
        float decibels;
    };
    // Decibels are 20 times the base-10 logarithm: 0.5 gives -6.02 and 0.0001 gives exactly the
    // floor of -80. Zero and negative volumes, which have no logarithm, also take the floor, and
    // 3.0 is held to full volume, 0 dB.
    for (Case c : {Case{1.0f, 0.0f}, Case{0.5f, -6.0206f}, Case{0.1f, -20.0f}, Case{0.0001f, -80.0f}, Case{0.0f, -80.0f},
                   Case{-1.0f, -80.0f}, Case{3.0f, 0.0f}}) {
        audio->setSFXVolume(c.volume);
        audio->setMusicVolume(c.volume);
        EXPECT_NEAR(*world.audio->mixer().getFloat("sfxVol"), c.decibels, 1e-3f) << c.volume;
        EXPECT_NEAR(*world.audio->mixer().getFloat("musicVol"), c.decibels, 1e-3f) << c.volume;
    }
}

TEST_F(Music, TheManagerStaysAliveAcrossScenesAndADuplicateRemovesItself) {
    ASSERT_TRUE(game::RunState::of(*world.engine).main<game::AudioManager>());
    EXPECT_EQ(game::RunState::of(*world.engine).main<game::AudioManager>().get(), audio);
    // Pausing the game pauses the listener, yet the music has to go on sounding while it fades
    // out.
    EXPECT_TRUE(music->ignoreListenerPause);
    ASSERT_TRUE(audio->soundSource);
    EXPECT_EQ(audio->soundSource->output, engine::MixerGroup::Sfx);
    audio->switchToMenuMusic();
    world.engine->loadSceneNow("test_interface");  // carries its own AudioManager
    world.engine->runFrame(0.01);
    EXPECT_EQ(game::RunState::of(*world.engine).main<game::AudioManager>().get(), audio);
    // The surviving manager is not part of the loaded scene, so a count of zero means the scene's
    // own copy is gone.
    EXPECT_EQ(world.engine->scene().findAll<AudioManager>().size(), 0u);
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(Music, MenuMusicFadesInThenHandsOverToTheGameTracks) {
    audio->switchToMenuMusic();
    EXPECT_TRUE(music->loop);
    world.run(1.5);
    EXPECT_NEAR(music->volume, 0.5f, 0.02f);  // 3 s to rise from 0 to 1
    world.run(1.6);
    EXPECT_FLOAT_EQ(music->volume, 1.0f);
    audio->switchToGameMusic();
    EXPECT_FALSE(music->loop);
    world.run(1.0);
    EXPECT_EQ(music->clip, audio->menuMusic);
    EXPECT_NEAR(music->volume, 0.5f, 0.02f);  // 2 s to fall from 1 to 0
    world.run(1.1);
    // Either outcome is right at 2.1 s: the source is silent, or the sequencer has already put on
    // a game track.
    EXPECT_FALSE(music->isPlaying() && music->clip == audio->menuMusic);
    world.run(1.0);  // the sequencer's next check, at most a second later
    EXPECT_TRUE(music->isPlaying());
    EXPECT_GE(trackIndex(), 0);
    EXPECT_EQ(audio->gameMusicID, trackIndex());
    // A game track that follows the menu music starts at full volume, without a fade in.
    EXPECT_FLOAT_EQ(music->volume, 1.0f);
}

TEST_F(Music, AGameSceneStartedDirectlyPlaysAGameTrackAtOnce) {
    // Nothing is playing yet, so there is no fade-out to wait for and the track starts within the
    // call.
    audio->switchToGameMusic();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_GE(trackIndex(), 0);
}

TEST_F(Music, TheSameTrackNeverPlaysTwiceInARow) {
    audio->switchToGameMusic();
    int previous = trackIndex();
    std::set<int> heard{previous};
    for (int i = 0; i < 12; ++i) {
        endTrack();
        // endTrack() leaves a millisecond of the clip, and 1.1 s covers that and the sequencer's
        // next check.
        world.run(1.1, 0.05);
        const int now = trackIndex();
        ASSERT_GE(now, 0);
        EXPECT_NE(now, previous);
        heard.insert(now);
        previous = now;
    }
    // Swapping between two tracks would satisfy the check above, so at least three must have been
    // heard.
    EXPECT_GE(heard.size(), 3u);
}

TEST_F(Music, PauseFadesTheTrackOutOnRealTimeAndResumeContinuesIt) {
    audio->switchToGameMusic();
    // Gets well into the track, so that resuming at the same position can be told from starting
    // over.
    world.run(5.0, 0.05);
    const auto track = music->clip;
    // With game time stopped, the fade below can only advance on real time.
    world.engine->time().setTimeScale(0.0f);
    audio->onGameStateChanged(false);
    EXPECT_TRUE(world.audio->listenerPaused());
    world.run(1.0);
    EXPECT_NEAR(music->volume, 0.5f, 0.02f);
    world.run(1.1);
    EXPECT_FALSE(music->isPlaying());
    const double stoppedAt = music->time();
    EXPECT_GT(stoppedAt, 4.0);
    // While paused no new track starts, even though none plays.
    world.run(3.0);
    EXPECT_FALSE(music->isPlaying());
    audio->onGameStateChanged(true);
    EXPECT_FALSE(world.audio->listenerPaused());
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(music->clip, track);
    EXPECT_NEAR(music->time(), stoppedAt, 0.05);
    world.run(1.5);
    EXPECT_NEAR(music->volume, 0.5f, 0.02f);
    world.run(1.6);
    EXPECT_FLOAT_EQ(music->volume, 1.0f);
}

TEST_F(Music, PausingDuringAFadeInFadesOutFromTheVolumeReached) {
    audio->switchToGameMusic();
    audio->onGameStateChanged(false);
    world.run(2.1);
    audio->onGameStateChanged(true);
    world.run(1.5);
    const float reached = music->volume;
    EXPECT_NEAR(reached, 0.5f, 0.03f);
    audio->onGameStateChanged(false);
    world.run(0.5);
    // The fall runs at 0.5 a second, so half a second takes off 0.25: from about 0.5 to 0.25. A
    // fade that began at full volume would stand near 0.75.
    EXPECT_NEAR(music->volume, reached - 0.25f, 0.03f);
}

TEST_F(Music, AskingForThePlayingClipSkipsTheFadeOut) {
    audio->switchToMenuMusic();
    world.run(1.5);
    audio->switchToMenuMusic();
    world.run(0.05);
    // At 1.5 s the fade in has reached 0.5. Still above that shortly after the second call, the
    // volume kept rising instead of turning down.
    EXPECT_GT(music->volume, 0.5f);
    EXPECT_TRUE(music->isPlaying());
}

}  // namespace
