/*
 * Drives the panels, labels and keys of the game scene and closes the books of each run.
 * onGameStart opens a run by setting runOpen_, and endRun closes it once, whether the way out is
 * game over, retry, the main menu or quitting. The score and gems live in GameManager and must be
 * recorded before they are cleared, which fixes the order of calls in those methods. currentMenu
 * holds the panel that resume, retry and the settings panel hide or return to.
 */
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

// An unset panel is skipped, so a scene may leave some of them out.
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
    // Looked up once; the methods below check the reference and skip what needs it when it is
    // empty.
    gameManager = run.main<GameManager>();
    if (UIAnimator* added = addedGemAnim.get()) addedGemText = added->gameObject().getComponent<engine::UiText>();
}

void GameMenuManager::onStart() {
    if (AudioManager* audio = runStateOf(*this).main<AudioManager>().get()) audio->switchToGameMusic();
    startRoutine(updateUiRoutine());
    onGameStart();
    updateBestScore();
}

void GameMenuManager::onFrame() { handlePauseKeys(); }

// The labels are refreshed at once and then every half second of game time, so they can trail the
// real score by that much.
engine::Routine GameMenuManager::updateUiRoutine() {
    while (true) {
        updateUI();
        co_await engine::gameSeconds(0.5);
    }
}

void GameMenuManager::updateUI() {
    GameManager* game = gameManager.get();
    if (!game) return;
    setLabel(scoreText, floatToString(game->score, GameManager::kScoreDec));
    setLabel(gemText, std::to_string(game->gems));
}

void GameMenuManager::updateBestScore() {
    GameManager* game = gameManager.get();
    if (!game) return;
    game->updateBestScore();
    setLabel(bestScoreText, floatToString(game->bestScore, GameManager::kScoreDec) + "m");
}

// Clears the score and gems, so a caller with a run still open must bank it first, as retry does.
void GameMenuManager::onGameStart() {
    isBestScore = false;
    runOpen_ = true;
    if (GameManager* game = gameManager.get()) {
        game->score = 0.0f;
        game->gems = 0;
    }
    if (UIAnimator* a = gemTextAnim.get()) a->play(true);
    if (UIAnimator* a = scoreTextAnim.get()) a->play(true);
    if (UIAnimator* a = bestTextInAnim.get()) {
        a->setPos(0.0f);
        // The very first run has no best score to bring in.
        if (gameManager && gameManager->bestScore > 0.0f) a->play(true);
    }
    updateBestScore();
    showBanner(false);
}

void GameMenuManager::onRecordBeat() {
    if (UIAnimator* a = bestTextOutAnim.get()) a->play(true);
    // Kept until gameOver picks the best-score animation; onGameStart resets it.
    isBestScore = true;
}

void GameMenuManager::showTimer(bool state) {
    if (engine::UiText* label = pauseTimerText.get()) label->gameObject().setActive(state);
}

void GameMenuManager::setTimer(int time) { setLabel(pauseTimerText, std::to_string(time)); }

void GameMenuManager::pause() {
    setShown(pauseMenu, true);
    currentMenu = pauseMenu;
    setShown(gameMenu, false);
    if (RunConductor* scene = runStateOf(*this).conductor()) scene->pause();
    updateBestScore();
    showBanner(true);
}

void GameMenuManager::resume() {
    updateBestScore();
    showBanner(false);
    setShown(currentMenu, false);
    setShown(gameMenu, true);
    if (RunConductor* scene = runStateOf(*this).conductor()) scene->resume();
}

void GameMenuManager::retry() {
    setShown(currentMenu, false);
    setShown(gameMenu, true);
    // After a game over the run is already closed and this does nothing; from the pause panel it
    // records the score and gems before onGameStart clears them.
    endRun();
    // From the pause panel this banks the gems picked up so far; after a game over Gems is 0.
    if (GameManager* game = gameManager.get()) game->addGem(game->gems);
    onGameStart();
    if (RunConductor* scene = runStateOf(*this).conductor()) scene->retry();
}

// currentMenu stays as it is while the settings are open, so settingsExit returns to the panel
// they were opened from.
void GameMenuManager::settingsEnter() {
    showBanner(false);
    setShown(settingsMenu, true);
    setShown(currentMenu, false);
}

void GameMenuManager::settingsExit() {
    showBanner(true);
    setShown(settingsMenu, false);
    setShown(currentMenu, true);
}

void GameMenuManager::toMainMenu() {
    // Banking comes before the score is cleared, since endRun records the score as it stands.
    bankRun();
    if (GameManager* game = gameManager.get()) game->score = 0.0f;
    engine::Engine* e = engine();
    if (!e) return;
    // The loaded scene must not start with a time scale left over from a pause.
    e->time().setTimeScale(1.0f);
    if (GameAdManager* ads = runStateOf(*this).main<GameAdManager>().get()) ads->banner.destroy();
    e->loadScene(0);
}

void GameMenuManager::watch() {
    if (engine::Engine* e = engine())
        if (RunRecorder* recorder = RunRecorder::find(*e)) recorder->watchLastRun();
}

void GameMenuManager::leaveReplay() {
    engine::Engine* e = engine();
    RunRecorder* recorder = e ? RunRecorder::find(*e) : nullptr;
    if (!recorder || !recorder->watching()) return;
    // The panel shows what the run ended with, as at its end; being a replay, it banks nothing.
    if (GameManager* game = gameManager.get()) {
        game->score = recorder->watchedScore();
        game->gems = recorder->watchedGems();
    }
    // The recorder still counts as watching while gameOver runs; stopWatching comes last.
    if (RunConductor* scene = runStateOf(*this).conductor()) scene->halt();
    setShown(settingsMenu, false);
    showTimer(false);
    gameOver();
    recorder->stopWatching();
}

void GameMenuManager::gameOver() {
    // Comes first because the best-score label below reads the updated value.
    updateBestScore();
    showBanner(true);
    setShown(gameMenu, false);
    setShown(pauseMenu, false);
    // From the second game over on, currentMenu may already be the game-over panel, so it has to
    // be hidden before that panel is shown, not after.
    setShown(currentMenu, false);
    setShown(gameOverMenu, true);
    currentMenu = gameOverMenu;
    if (engine::Engine* e = engine()) {
        const RunRecorder* recorder = RunRecorder::find(*e);
        setShown(watchButton, recorder && recorder->lastRun());
    }
    // Notes whether Submit is down as the panel opens. If it is down at 10.0 s, a press at 10.2 s
    // is ignored unless a frame has seen the key up since, while one at 10.5 s counts.
    if (engine::Engine* e = engine())
        if (const engine::Input* input = e->service<engine::Input>())
            retryKey_.arm(*input, engine::InputAction::Submit, e->time().realtimeSinceStartup());
    if (engine::Engine* e = engine()) RunStatistics::counted(*e, "game_over_panels");
    GameManager* game = gameManager.get();
    if (game) {
        setLabel(gameOverScoreText, floatToString(game->score, GameManager::kScoreDec) + "m");
        setLabel(gameOverBestScoreText, floatToString(game->bestScore, GameManager::kScoreDec) + "m");
    }
    // Runs while the gems still hold the run's own count, which goes into the statistics.
    endRun();
    if (game && game->gems <= 0) {
        if (UIAnimator* a = addedGemAnim.get()) a->setPos(1.0f);
        if (AnimatedNumber* balance = gemsTextAnimator.get())
            if (auto* label = balance->gameObject().getComponent<engine::UiText>())
                label->setText(std::to_string(game->earnedGems));
    } else if (game) {
        // Read before addGem so that the label can count up from it: with a balance of 120 that
        // addGem brings to 135, the label counts from 120 to 135 beside "+15".
        const int oldBalance = game->earnedGems;
        game->addGem(game->gems);
        setLabel(addedGemText, std::string("+").append(std::to_string(game->gems)));
        if (UIAnimator* a = addedGemAnim.get()) a->play(true);
        if (AnimatedNumber* balance = gemsTextAnimator.get()) {
            balance->counter = static_cast<float>(oldBalance);
            balance->startCount(static_cast<float>(game->earnedGems));
        }
    }
    if (UIAnimator* a = bestScoreAnim.get()) {
        if (isBestScore) {
            a->play(true);
        } else {
            // Stops and rewinds an animation that an earlier record may have left running or at
            // its end.
            a->stop();
            a->setPos(0.0f);
        }
    }
    // Cleared last, so that a retry or a return to the menu after this adds no gems a second time.
    if (game) game->gems = 0;
}

void GameMenuManager::onApplicationQuit() {
    // Quitting in the middle of a run keeps it as leaving for the menu does; after a game over
    // or on the way to the menu it is banked already.
    if (runOpen_) bankRun();
}

// Calling it again is harmless: endRun returns early and the gems are already 0. endRun goes first
// because it reports the gems cleared here.
void GameMenuManager::bankRun() {
    endRun();
    if (GameManager* game = gameManager.get()) {
        game->addGem(game->gems);
        game->gems = 0;
    }
    updateBestScore();
}

// Takes effect once per onGameStart, so the statistics and the daily best get each run a single
// time.
void GameMenuManager::endRun() {
    if (!runOpen_) return;
    runOpen_ = false;
    engine::Engine* e = engine();
    GameManager* game = gameManager.get();
    if (e && game) RunStatistics::runEnded(*e, game->score, game->gems);
    if (e && game) Progress::of(*e).recordDailyBest(game->score);
}

void GameMenuManager::showBanner(bool visible) {
    GameAdManager* ads = runStateOf(*this).main<GameAdManager>().get();
    if (!ads) return;
    if (visible)
        ads->banner.show();
    else
        ads->banner.hide();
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
    // The countdown after a pause counts as playing, so it can be paused again.
    const bool playing = scene->currentState() == GameState::Game || scene->currentState() == GameState::Resuming;
    if (playing && gameMenu && gameMenu->activeSelf()) {
        pause();
        return;
    }
    // Lost focus can only open the pause panel; going back through the panels takes the pause
    // action itself.
    if (!back || scene->currentState() != GameState::Paused) return;
    // Back from the settings panel to the pause panel, and from the pause panel into the run.
    if (settingsMenu && settingsMenu->activeSelf())
        settingsExit();
    else if (pauseMenu && pauseMenu->activeSelf())
        resume();
}

void GameMenuManager::handleGameOverKeys(const engine::Input& input) {
    // Only once the panel is up: an interstitial ad may still cover the game over.
    if (!gameOverMenu || !gameOverMenu->activeInHierarchy()) return;
    // Asked in each frame the panel is up, since this call also notices when the held key is
    // released. Retry wins when both actions come in the same frame.
    const bool retryPressed = retryKey_.pressed(input, engine::InputAction::Submit, engine()->time().realtimeSinceStartup());
    const bool leave = !retryPressed && input.actionPressed(engine::InputAction::Back);
    if (!retryPressed && !leave) return;
    // With a control focused by the arrow keys, Enter presses that control (the menu navigator does).
    if (retryPressed)
        for (const MenuNavigator* navigator : engine()->scene().findAll<MenuNavigator>())
            if (navigator->focused()) return;
    // A key press sends no pointer click, so the sound that ClickSound gives a tap is played here.
    AudioManager::playClickOf(runStateOf(*this));
    if (retryPressed)
        retry();
    else
        toMainMenu();
}

}  // namespace game
