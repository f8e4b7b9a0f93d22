#include "game/ui/game_menu_manager.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "game/audio/audio_manager.h"
#include "game/core/game_manager.h"
#include "game/core/progress.h"
#include "game/core/run_conductor.h"
#include "game/core/run_recorder.h"
#include "game/core/run_state.h"
#include "game/core/run_statistics.h"
#include "game/services/game_ad_manager.h"
#include "game/ui/menu_navigator.h"
#include "game/ui/number_format.h"

namespace game {

namespace {

void setShown(const engine::Ref<engine::GameObject>& panel, bool shown) {
    if (engine::GameObject* object = panel.get()) object->setActive(shown);
}

void setLabel(const engine::Ref<engine::UiText>& label, std::string text) {
    if (engine::UiText* l = label.get()) l->setText(std::move(text));
}

}  // namespace

std::string GameMenuManager::floatToString(float val, int dec) { return formatScaledNumber(val, dec); }

void GameMenuManager::onCreate() {
    RunState& run = runStateOf(*this);
    run.setMain(*this);
    run.setHud(*this, *this);
    Game = run.main<GameManager>();
    if (UIAnimator* added = addedGemAnim.get()) addedGemText = added->gameObject().getComponent<engine::UiText>();
}

void GameMenuManager::onStart() {
    if (AudioManager* audio = runStateOf(*this).main<AudioManager>().get()) audio->SwitchToGameMusic();
    startRoutine(updateUI_C());
    OnGameStart();
    updateBestScore();
}

void GameMenuManager::onFrame() { handlePauseKeys(); }

engine::Routine GameMenuManager::updateUI_C() {
    while (true) {
        updateUI();
        co_await engine::gameSeconds(0.5);
    }
}

void GameMenuManager::updateUI() {
    GameManager* game = Game.get();
    if (!game) return;
    setLabel(scoreText, floatToString(game->Score, GameManager::SCORE_DEC));
    setLabel(gemText, std::to_string(game->Gems));
}

void GameMenuManager::updateBestScore() {
    GameManager* game = Game.get();
    if (!game) return;
    game->UpdateBestScore();
    setLabel(bestScoreText, floatToString(game->BestScore, GameManager::SCORE_DEC) + "m");
}

void GameMenuManager::OnGameStart() {
    isBestScore = false;
    runOpen_ = true;
    if (GameManager* game = Game.get()) {
        game->Score = 0.0f;
        game->Gems = 0;
    }
    if (UIAnimator* a = gemTextAnim.get()) a->Play(true);
    if (UIAnimator* a = scoreTextAnim.get()) a->Play(true);
    if (UIAnimator* a = bestTextInAnim.get()) {
        a->SetPos(0.0f);
        // The very first run has no best score to bring in.
        if (Game && Game->BestScore > 0.0f) a->Play(true);
    }
    updateBestScore();
    showBanner(false);
}

void GameMenuManager::OnRecordBeat() {
    if (UIAnimator* a = bestTextOutAnim.get()) a->Play(true);
    isBestScore = true;
}

void GameMenuManager::showTimer(bool state) {
    if (engine::UiText* label = pauseTimerText.get()) label->gameObject().setActive(state);
}

void GameMenuManager::setTimer(int time) { setLabel(pauseTimerText, std::to_string(time)); }

void GameMenuManager::Pause() {
    setShown(PauseMenu, true);
    CurrentMenu = PauseMenu;
    setShown(GameMenu, false);
    if (RunConductor* scene = runStateOf(*this).conductor()) scene->Pause();
    updateBestScore();
    showBanner(true);
}

void GameMenuManager::Resume() {
    updateBestScore();
    showBanner(false);
    setShown(CurrentMenu, false);
    setShown(GameMenu, true);
    if (RunConductor* scene = runStateOf(*this).conductor()) scene->Resume();
}

void GameMenuManager::Retry() {
    setShown(CurrentMenu, false);
    setShown(GameMenu, true);
    endRun();
    // From the pause panel this banks the gems picked up so far; after a game over Gems is 0.
    if (GameManager* game = Game.get()) game->AddGem(game->Gems);
    OnGameStart();
    if (RunConductor* scene = runStateOf(*this).conductor()) scene->Retry();
}

void GameMenuManager::settingsEnter() {
    showBanner(false);
    setShown(SettingsMenu, true);
    setShown(CurrentMenu, false);
}

void GameMenuManager::settingsExit() {
    showBanner(true);
    setShown(SettingsMenu, false);
    setShown(CurrentMenu, true);
}

void GameMenuManager::toMainMenu() {
    bankRun();
    if (GameManager* game = Game.get()) game->Score = 0.0f;
    engine::Engine* e = engine();
    if (!e) return;
    e->time().setTimeScale(1.0f);
    if (GameAdManager* ads = runStateOf(*this).main<GameAdManager>().get()) ads->banner.Destroy();
    e->loadScene(0);
}

void GameMenuManager::Watch() {
    if (engine::Engine* e = engine())
        if (RunRecorder* recorder = RunRecorder::find(*e)) recorder->watchLastRun();
}

void GameMenuManager::leaveReplay() {
    engine::Engine* e = engine();
    RunRecorder* recorder = e ? RunRecorder::find(*e) : nullptr;
    if (!recorder || !recorder->watching()) return;
    // The panel shows what the run ended with, as at its end; being a replay, it banks nothing.
    if (GameManager* game = Game.get()) {
        game->Score = recorder->watchedScore();
        game->Gems = recorder->watchedGems();
    }
    if (RunConductor* scene = runStateOf(*this).conductor()) scene->Halt();
    setShown(SettingsMenu, false);
    showTimer(false);
    GameOver();
    recorder->stopWatching();
}

void GameMenuManager::GameOver() {
    updateBestScore();
    showBanner(true);
    setShown(GameMenu, false);
    setShown(PauseMenu, false);
    setShown(CurrentMenu, false);
    setShown(GameOverMenu, true);
    CurrentMenu = GameOverMenu;
    if (engine::Engine* e = engine()) {
        const RunRecorder* recorder = RunRecorder::find(*e);
        setShown(watchButton, recorder && recorder->lastRun());
    }
    if (engine::Engine* e = engine())
        if (const engine::Input* input = e->service<engine::Input>())
            retryKey_.arm(*input, engine::InputAction::Submit, e->time().realtimeSinceStartup());
    if (engine::Engine* e = engine()) RunStatistics::counted(*e, "game_over_panels");
    GameManager* game = Game.get();
    if (game) {
        setLabel(gameover_scoreText, floatToString(game->Score, GameManager::SCORE_DEC) + "m");
        setLabel(gameover_bestScoreText, floatToString(game->BestScore, GameManager::SCORE_DEC) + "m");
    }
    endRun();
    if (game && game->Gems <= 0) {
        if (UIAnimator* a = addedGemAnim.get()) a->SetPos(1.0f);
        if (AnimatedNumber* balance = GemsTextAnimator.get())
            if (auto* label = balance->gameObject().getComponent<engine::UiText>())
                label->setText(std::to_string(game->EarnedGems));
    } else if (game) {
        const int oldBalance = game->EarnedGems;
        game->AddGem(game->Gems);
        setLabel(addedGemText, std::string("+").append(std::to_string(game->Gems)));
        if (UIAnimator* a = addedGemAnim.get()) a->Play(true);
        if (AnimatedNumber* balance = GemsTextAnimator.get()) {
            balance->Counter = static_cast<float>(oldBalance);
            balance->startCount(static_cast<float>(game->EarnedGems));
        }
    }
    if (UIAnimator* a = bestScoreAnim.get()) {
        if (isBestScore) {
            a->Play(true);
        } else {
            a->Stop();
            a->SetPos(0.0f);
        }
    }
    if (game) game->Gems = 0;
}

void GameMenuManager::onApplicationQuit() {
    // Quitting in the middle of a run keeps it as leaving for the menu does; after a game over
    // or on the way to the menu it is banked already.
    if (runOpen_) bankRun();
}

void GameMenuManager::bankRun() {
    endRun();
    if (GameManager* game = Game.get()) {
        game->AddGem(game->Gems);
        game->Gems = 0;
    }
    updateBestScore();
}

void GameMenuManager::endRun() {
    if (!runOpen_) return;
    runOpen_ = false;
    engine::Engine* e = engine();
    GameManager* game = Game.get();
    if (e && game) RunStatistics::runEnded(*e, game->Score, game->Gems);
    if (e && game) Progress::of(*e).recordDailyBest(game->Score);
}

void GameMenuManager::showBanner(bool visible) {
    GameAdManager* ads = runStateOf(*this).main<GameAdManager>().get();
    if (!ads) return;
    if (visible)
        ads->banner.Show();
    else
        ads->banner.Hide();
}

void GameMenuManager::handlePauseKeys() {
    engine::Engine* e = engine();
    RunConductor* scene = runStateOf(*this).conductor();
    if (!e || !scene) return;
    const engine::Input* input = e->service<engine::Input>();
    if (!input) return;
    if (scene->currentState() == GameState::GameOver) {
        handleGameOverKeys(*input);
        return;
    }
    bool lostFocus = false;
    for (engine::AppEvent event : input->appEvents())
        if (event == engine::AppEvent::FocusLost || event == engine::AppEvent::EnteredBackground ||
            event == engine::AppEvent::GamepadLost)
            lostFocus = true;  // an unplugged gamepad stops steering: the run must not go on without it
    const bool back = input->actionPressed(engine::InputAction::Pause);
    if (!back && !lostFocus) return;
    const bool playing = scene->currentState() == GameState::Game || scene->currentState() == GameState::Resuming;
    if (playing && GameMenu && GameMenu->activeSelf()) {
        Pause();
        return;
    }
    if (!back || scene->currentState() != GameState::Paused) return;
    // Back from the settings panel to the pause panel, and from the pause panel into the run.
    if (SettingsMenu && SettingsMenu->activeSelf())
        settingsExit();
    else if (PauseMenu && PauseMenu->activeSelf())
        Resume();
}

void GameMenuManager::handleGameOverKeys(const engine::Input& input) {
    // Only once the panel is up: an interstitial ad may still cover the game over.
    if (!GameOverMenu || !GameOverMenu->activeInHierarchy()) return;
    const bool retry = retryKey_.pressed(input, engine::InputAction::Submit, engine()->time().realtimeSinceStartup());
    const bool leave = !retry && input.actionPressed(engine::InputAction::Back);
    if (!retry && !leave) return;
    // With a control focused by the arrow keys, Enter presses that control (the menu navigator does).
    if (retry)
        for (const MenuNavigator* navigator : engine()->scene().findAll<MenuNavigator>())
            if (navigator->focused()) return;
    AudioManager::playClickOf(runStateOf(*this));
    if (retry)
        Retry();
    else
        toMainMenu();
}

}  // namespace game
