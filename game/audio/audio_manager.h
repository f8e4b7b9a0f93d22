#pragma once
// AudioManager: the application's music and volume settings. Loops the menu music, plays an
// endless random sequence of game tracks, fades the music out and in on real time (pause,
// resume, scene changes), pauses every other sound while the game is paused, plays the interface
// click and turns the volume settings into mixer decibels. Kept across scene changes.
#include <memory>
#include <tuple>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "engine/physics/physics_material.h"
#include "game/core/sounding_surfaces.h"
#include "engine/platform/random.h"
#include "game/core/seeded_run.h"

namespace game {

class RunState;

class AudioManager : public engine::Behaviour, public SoundingSurfaces {
public:
    // The live singleton.

    engine::AudioMixer* mixer = nullptr;  // the engine's mixer, taken at creation
    // Output group of the interface sound.
    engine::MixerGroup soundOutput = engine::MixerGroup::Sfx;
    // Seconds of real time for the music volume to fall / rise by 1.
    float musicFadeDuration = 2.0f;
    float musicGrowDuration = 3.0f;
    // The interface click, the looping menu music and the game tracks (at least one).
    std::shared_ptr<engine::AudioClip> clickSound;
    std::shared_ptr<engine::AudioClip> menuMusic;
    std::vector<std::shared_ptr<engine::AudioClip>> gameMusics;
    // Index of the current game track; -1 until the first is chosen.
    int gameMusicID = -1;
    // The surfaces the ball tells apart by their hit sounds.
    std::shared_ptr<engine::PhysicsMaterial> woodMat;
    std::shared_ptr<engine::PhysicsMaterial> metallMat;
    std::shared_ptr<engine::PhysicsMaterial> paperMat;
    // The music source (authored) and the interface source (made at creation).
    engine::Ref<engine::AudioSource> bgMusic;
    engine::Ref<engine::AudioSource> soundSource;
    // The running track sequencer and music fade.
    engine::RoutineHandle setGameMusicC;
    engine::RoutineHandle setBGMusicC;

    static constexpr auto fields() {
        using engine::field;
        using A = AudioManager;
        return std::tuple{field("soundOutput", &A::soundOutput), field("musicFadeDuration", &A::musicFadeDuration),
                          field("musicGrowDuration", &A::musicGrowDuration), field("clickSound", &A::clickSound),
                          field("MenuMusic", &A::menuMusic), field("GameMusics", &A::gameMusics),
                          field("woodMat", &A::woodMat), field("metallMat", &A::metallMat),
                          field("paperMat", &A::paperMat), field("bgMusic", &A::bgMusic)};
    }

    // Plays the interface click once.
    void playClick();
    // The click of the live audio manager; nothing without one (a bare test scene).
    static void playClickOf(const RunState& run);
    // Volume 0..1 to the "sfxVol" / "musicVol" decibels of the mixer.
    void setSFXVolume(float vol);
    void setMusicVolume(float vol);
    // Fades over to the looping menu music.
    void switchToMenuMusic();
    // Fades out the current music and starts the game track sequence.
    void switchToGameMusic();
    // Pause (false) or resume (true): all other sounds pause, the game track fades out or back in.
    void onGameStateChanged(bool playing);

    // The decibels of a volume: 20·log10(vol clamped to [0.0001, 1]).
    static float volumeToDecibels(float vol);

    SurfaceMaterials surfaceMaterials() const override { return {woodMat, metallMat, paperMat}; }

    void onCreate() override;

private:
    // The tunes' order draws from a source of its own: when a tune ends is no part of a run, so
    // it must not move the draws the run's play takes from the game's source.
    engine::Random tunes_{seedFromClock()};
    void nextGameMusic();
    engine::Routine gameMusicRoutine();
    engine::Routine fadeMusicTo(std::shared_ptr<engine::AudioClip> clip);
    bool listenerPaused() const;
    void setListenerPaused(bool paused);
    bool duplicate_ = false;
};

}  // namespace game
