/*
 * Drives one music source with two routines: a sequencer that starts a random game track whenever
 * the source is silent, and a fade that lowers the volume, swaps the clip and raises it again.
 * Each switch stops the routine it replaces first, so two fades never write the volume at once.
 * The listener's pause flag links them: the sequencer waits while it is set, and a fade to a clip
 * clears it.
 */
#include "game/audio/audio_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/core/run_state.h"

namespace game {

float AudioManager::volumeToDecibels(float vol) {
    // NaN counts as silence rather than reaching the mixer.
    const float clamped = std::isnan(vol) ? 0.0001f : std::clamp(vol, 0.0001f, 1.0f);
    // The lower bound keeps log10 finite: 0.0001 gives -80 dB, 0.5 about -6 dB and 1 gives 0 dB.
    return 20.0f * std::log10(clamped);
}

void AudioManager::onCreate() {
    // A duplicate leaves with mixer and soundSource still null, which the volume setters and
    // playClick check for.
    if (!runStateOf(*this).claimUnlessHeld(*this)) {
        duplicate_ = true;
        gameObject().destroy();
        return;
    }
    runStateOf(*this).setSoundingSurfaces(*this, *this);
    gameObject().keepAcrossScenes();
    if (engine::Engine* e = engine()) mixer = &engine::AudioSystem::of(*e).mixer();
    // The fade-out of a paused game runs while the listener is paused, so the music must not be
    // held by it.
    if (engine::AudioSource* music = bgMusic.get()) music->ignoreListenerPause = true;
    auto& source = gameObject().addComponent<engine::AudioSource>();
    source.playOnAwake = false;
    source.output = soundOutput;
    // The interface answers taps in the pause panel too: its clicks are not held by the pause.
    source.ignoreListenerPause = true;
    soundSource = &source;
}

bool AudioManager::listenerPaused() const {
    engine::Engine* e = engine();
    return e && engine::AudioSystem::of(*e).listenerPaused();
}

void AudioManager::setListenerPaused(bool paused) {
    if (engine::Engine* e = engine()) engine::AudioSystem::of(*e).setListenerPaused(paused);
}

void AudioManager::playClick() {
    if (engine::AudioSource* source = soundSource.get(); source && clickSound) source->playOneShot(clickSound, 0.3f);
}

void AudioManager::playClickOf(const RunState& run) {
    if (AudioManager* audio = run.main<AudioManager>().get()) audio->playClick();
}

void AudioManager::setSFXVolume(float vol) {
    if (mixer) mixer->setFloat("sfxVol", volumeToDecibels(vol));
}

void AudioManager::setMusicVolume(float vol) {
    if (mixer) mixer->setFloat("musicVol", volumeToDecibels(vol));
}

void AudioManager::nextGameMusic() {
    const int count = static_cast<int>(gameMusics.size());
    if (count == 0) return;
    if (gameMusicID < 0)
        gameMusicID = tunes_.range(0, count);
    else
        gameMusicID = (gameMusicID + tunes_.range(1, count)) % count;
}

engine::Routine AudioManager::gameMusicRoutine() {
    while (true) {
        engine::AudioSource* music = bgMusic.get();
        // A paused game also leaves the source silent, so without the listener check a new track
        // would start during the pause.
        if (music && !gameMusics.empty() && !music->isPlaying() && !listenerPaused()) {
            nextGameMusic();
            music->clip = gameMusics[static_cast<std::size_t>(gameMusicID)];
            // A finished fade-out leaves the volume near zero.
            music->volume = 1.0f;
            music->play();
        }
        co_await engine::gameSeconds(1.0);
    }
}

engine::Routine AudioManager::fadeMusicTo(std::shared_ptr<engine::AudioClip> clip) {
    engine::AudioSource* music = bgMusic.get();
    if (!music) co_return;
    // A source already on this clip skips the fade-out: resuming at volume 0.4 rises from there.
    if (music->isPlaying() && music->clip != clip) {
        float volume = music->volume;
        while (volume > 0.0f) {
            music->volume = std::clamp(volume, 0.0f, 1.0f);
            co_await engine::nextFrame();
            // The source may have gone while the routine was suspended, so it is fetched again
            // after each frame.
            if (!(music = bgMusic.get())) co_return;
            volume -= engine()->time().unscaledDeltaTime() / musicFadeDuration;
        }
    }
    music->pause();
    if (!clip) co_return;
    setListenerPaused(false);
    music->clip = clip;
    music->play();
    float volume = music->volume;
    while (volume < 1.0f) {
        music->volume = std::clamp(volume, 0.0f, 1.0f);
        co_await engine::nextFrame();
        if (!(music = bgMusic.get())) co_return;
        volume += engine()->time().unscaledDeltaTime() / musicGrowDuration;
    }
    music->volume = 1.0f;
    setBGMusicC = {};
}

void AudioManager::switchToGameMusic() {
    // A looping track would never end, and the sequencer moves on only when the source stops
    // playing.
    if (engine::AudioSource* music = bgMusic.get()) music->loop = false;
    // The fade goes first: when no music plays yet (a game scene started directly) the sequencer's
    // first check then starts a track at once, instead of the fade taking that track away again.
    if (setBGMusicC) stopRoutine(setBGMusicC);
    setBGMusicC = startRoutine(fadeMusicTo(nullptr));
    if (setGameMusicC) stopRoutine(setGameMusicC);
    setGameMusicC = startRoutine(gameMusicRoutine());
}

void AudioManager::switchToMenuMusic() {
    if (engine::AudioSource* music = bgMusic.get()) music->loop = true;
    // The sequencer stops before the fade starts, or it could take the silence for a finished
    // track.
    if (setGameMusicC) stopRoutine(setGameMusicC);
    setGameMusicC = {};
    if (setBGMusicC) stopRoutine(setBGMusicC);
    setBGMusicC = startRoutine(fadeMusicTo(menuMusic));
}

void AudioManager::onGameStateChanged(bool playing) {
    setListenerPaused(!playing);
    // Before the first game track was chosen there is nothing to fade back in: the sequencer
    // starts the first track itself once the listener is free.
    std::shared_ptr<engine::AudioClip> clip;
    // On a pause the clip stays null, so the music only fades out; gameMusicID is kept and
    // resuming brings back the same track.
    if (playing && gameMusicID >= 0 && static_cast<std::size_t>(gameMusicID) < gameMusics.size())
        clip = gameMusics[static_cast<std::size_t>(gameMusicID)];
    if (setBGMusicC) stopRoutine(setBGMusicC);
    setBGMusicC = startRoutine(fadeMusicTo(clip));
}

}  // namespace game
