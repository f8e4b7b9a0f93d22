#pragma once
// GameMenuManager: the interface of a game scene. Keeps the HUD (score, gems, best score) up to
// date, swaps the HUD, pause, settings and game-over panels, shows the resume count-down, banks
// the run's gems at the end of a run, celebrates a beaten best score and leads back to the menu.
#include <string>
#include <tuple>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "engine/input/input.h"
#include "engine/ui/ui_text.h"
#include "game/core/run_hud.h"
#include "game/ui/animated_number.h"
#include "game/ui/fresh_press.h"
#include "game/ui/ui_animator.h"

namespace game {

class GameManager;

class GameMenuManager : public engine::Behaviour, public RunHud {
public:

    // HUD and game-over labels.
    engine::Ref<engine::UiText> gemText;
    engine::Ref<engine::UiText> scoreText;
    engine::Ref<engine::UiText> bestScoreText;
    engine::Ref<engine::UiText> gameOverScoreText;
    engine::Ref<engine::UiText> gameOverBestScoreText;
    // The panels; currentMenu is the pause or game-over panel opened last.
    engine::Ref<engine::GameObject> gameMenu;
    engine::Ref<engine::GameObject> pauseMenu;
    engine::Ref<engine::GameObject> settingsMenu;
    engine::Ref<engine::GameObject> gameOverMenu;
    engine::Ref<engine::GameObject> currentMenu;
    // The resume count-down digit.
    engine::Ref<engine::UiText> pauseTimerText;
    // The game-over gem balance and the animators of the HUD and the game-over panel.
    engine::Ref<AnimatedNumber> gemsTextAnimator;
    engine::Ref<UIAnimator> gemTextAnim;
    engine::Ref<UIAnimator> scoreTextAnim;
    engine::Ref<UIAnimator> bestTextInAnim;
    engine::Ref<UIAnimator> bestTextOutAnim;
    engine::Ref<UIAnimator> bestScoreAnim;
    engine::Ref<UIAnimator> addedGemAnim;
    // The game-over panel's Watch, shown when the run just ended can be played again.
    engine::Ref<engine::GameObject> watchButton;
    // Taken at creation: the label of addedGemAnim, and the progress singleton.
    engine::Ref<engine::UiText> addedGemText;
    engine::Ref<GameManager> gameManager;
    // The run has passed the best score.
    bool isBestScore = false;

    static constexpr auto fields() {
        using engine::field;
        using G = GameMenuManager;
        return std::tuple{field("gemText", &G::gemText), field("scoreText", &G::scoreText),
                          field("bestScoreText", &G::bestScoreText),
                          field("gameover_scoreText", &G::gameOverScoreText),
                          field("gameover_bestScoreText", &G::gameOverBestScoreText),
                          field("GameMenu", &G::gameMenu), field("PauseMenu", &G::pauseMenu),
                          field("SettingsMenu", &G::settingsMenu), field("GameOverMenu", &G::gameOverMenu),
                          field("pauseTimerText", &G::pauseTimerText),
                          field("GemsTextAnimator", &G::gemsTextAnimator), field("gemTextAnim", &G::gemTextAnim),
                          field("scoreTextAnim", &G::scoreTextAnim), field("bestTextInAnim", &G::bestTextInAnim),
                          field("bestTextOutAnim", &G::bestTextOutAnim), field("bestScoreAnim", &G::bestScoreAnim),
                          field("addedGemAnim", &G::addedGemAnim), field("watchButton", &G::watchButton)};
    }

    // Refreshes the HUD score and gem counter.
    void updateUI() override;
    // Stores and shows the best score.
    void updateBestScore();
    // The ball passed the best-score sign: this run is a new best.
    void onRecordBeat() override;
    // Shows or hides the resume count-down digit.
    void showTimer(bool state);
    // Writes the count-down digit.
    void setTimer(int time);
    // The run is over: shows the game-over panel and banks the run's gems.
    void gameOver();

    // Buttons.
    void pause();
    void resume();
    void retry();
    void settingsEnter();
    void settingsExit();
    void toMainMenu();
    // Plays the run just ended again, in its scene.
    void watch();
    // Leaves a run being watched: the game-over panel of the run comes back at once, the watched
    // run held where it was behind it.
    void leaveReplay();

    // The score format: `dec` 100 shows two decimals.
    static std::string floatToString(float val, int dec);
    // Resets the HUD for a new run.
    void onGameStart();

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onApplicationQuit() override;

private:
    engine::Routine updateUiRoutine();
    // Banks the run's gems and best score and counts the run, as leaving it does.
    void bankRun();
    // Counts the run that ends now for the statistics, once per run.
    void endRun();
    // Escape, the back button or losing focus pause a run; Escape again goes back a panel.
    void handlePauseKeys();
    // On the game-over panel: Enter, Space or the pad's A retry (once the panel is seen); Escape,
    // back or B leave to the menu.
    void handleGameOverKeys(const engine::Input& input);
    void showBanner(bool visible);
    bool runOpen_ = false;
    // A jump held as the ball fell does not retry the run from the panel it lands on.
    FreshPress retryKey_;
};

}  // namespace game
