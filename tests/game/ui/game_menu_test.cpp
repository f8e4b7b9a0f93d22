/*
 * Works the in-game panels as a player would and checks what is shown, what is stored and how
 * often a run is counted. The tests set score and gems on the game manager, then leave the run by
 * retry, game over, the main menu or quitting. Each way out moves the run's gems into the balance,
 * and the store and the run counter show whether that happened once or twice. Panel checks go
 * through the canvas paths, while animations are read from the menu manager's own fields.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "game/core/game_manager.h"
#include "game/core/run_state.h"
#include "game/services/game_ad_manager.h"
#include "game/ui/game_menu_manager.h"
#include "ui_world.h"

using game::GameManager;
using game::GameMenuManager;

namespace {

// Root of the paths given to text(), shown() and press(), which add the slash themselves.
constexpr const char* kCanvas = "Interface/Canvas";

// The in-game menus of the real interface template, with the progress singleton beside them.
class Menus : public ::testing::Test {
protected:
    // The interface is loaded first, because the two managers are looked up from the run state
    // afterwards.
    Menus() {
        world.loadInterface();
        menus = game::RunState::of(*world.engine).main<game::GameMenuManager>().get();
        game = game::RunState::of(*world.engine).main<game::GameManager>().get();
    }
    std::string text(const std::string& path) const {
        return world.find(std::string(kCanvas) + "/" + path).getComponent<engine::UiText>()->text;
    }
    // A panel that is not found counts as hidden, and so does one whose parent is inactive. A
    // mistyped path therefore passes a check for false.
    bool shown(const char* panel) const {
        engine::GameObject* o = world.engine->scene().find(std::string(kCanvas) + "/" + panel);
        return o && o->activeInHierarchy();
    }
    // Calls the button directly, without pointer input or a frame, so its effects can be checked
    // on the next line.
    void press(const std::string& path) {
        world.find(std::string(kCanvas) + "/" + path).getComponent<engine::Button>()->press();
    }
    // Runs counted so far; the figure is missing until one is counted, and then reads as 0.
    int runs() const { return world.stats->figures.value("runs", 0); }

    uitest::World world;
    GameMenuManager* menus = nullptr;
    GameManager* game = nullptr;
};

TEST_F(Menus, TheRunStartsOnTheHudWithAFreshScoreAndGems) {
    ASSERT_NE(menus, nullptr);
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(shown("HUD"));
    EXPECT_FALSE(shown("PauseMenu"));
    EXPECT_FALSE(shown("GameOverMenu"));
    EXPECT_FALSE(shown("SettingsMenu"));
    EXPECT_FALSE(shown("PauseTimer"));
    EXPECT_EQ(text("HUD/ScoreSlot/Score"), "0.00");
    EXPECT_EQ(text("HUD/GemSlot/Count"), "0");
    EXPECT_EQ(text("HUD/BestSlot/Best/Value"), "0.00m");
    EXPECT_EQ(menus->addedGemText.get(), menus->addedGemAnim->gameObject().getComponent<engine::UiText>());
    EXPECT_EQ(menus->addedGemText->gameObject().name(), "Added");
    // A first run, with no best score yet, does not bring the best score in.
    EXPECT_TRUE(menus->gemTextAnim->isPlaying());
    EXPECT_TRUE(menus->scoreTextAnim->isPlaying());
    EXPECT_FALSE(menus->bestTextInAnim->isPlaying());
}

TEST_F(Menus, HudTextsFollowTheRunEveryHalfSecondOfGameTime) {
    game->score = 0.05f;
    game->gems = 3;
    // The refresh is due at 0.5 s: the first check comes at 0.3 s, the second at 0.6 s.
    world.run(0.3);
    EXPECT_EQ(text("HUD/ScoreSlot/Score"), "0.00");
    world.run(0.3);
    EXPECT_EQ(text("HUD/ScoreSlot/Score"), "0.05");
    EXPECT_EQ(text("HUD/GemSlot/Count"), "3");
    world.engine->time().setTimeScale(0.0f);
    game->score = 42.0f;
    world.run(2.0);
    EXPECT_EQ(text("HUD/ScoreSlot/Score"), "0.05");  // the refresh stands still while time does
    // Writes the texts at once, without waiting for the refresh or for game time.
    menus->updateUI();
    EXPECT_EQ(text("HUD/ScoreSlot/Score"), "42.00");
    // With the score back at 0, the 12.50 can only come from the best score.
    game->score = 0.0f;
    game->bestScore = 12.5f;
    menus->updateBestScore();
    EXPECT_EQ(text("HUD/BestSlot/Best/Value"), "12.50m");
}

TEST_F(Menus, GameOverWithGemsShowsThemAddedAndCountsTheBalanceUp) {
    game->addGem(20);  // a balance banked and stored earlier
    game->gems = 7;
    game->score = 33.333f;
    menus->gameOver();
    EXPECT_TRUE(shown("GameOverMenu"));
    EXPECT_FALSE(shown("HUD"));
    EXPECT_EQ(text("GameOverMenu/Card/Score"), "33.33m");
    EXPECT_EQ(text("GameOverMenu/Card/BestRow/Value"), "33.33m");
    EXPECT_EQ(text("GameOverMenu/Card/GemsRow/Added"), "+7");
    EXPECT_EQ(game->earnedGems, 27);
    // The default of -1 tells a value never stored from a stored 0.
    EXPECT_EQ(world.store->getInt("EarnedGems", -1), 27);
    EXPECT_EQ(game->gems, 0);
    EXPECT_FLOAT_EQ(world.store->getFloat("BestScore", -1), 33.333f);
    EXPECT_TRUE(menus->addedGemAnim->isPlaying());
    // The bank already holds 27, but the label starts from the 20 before it and counts the 7 gems
    // up: 21 after the start delay, then one more every tenth of a second.
    EXPECT_EQ(text("GameOverMenu/Card/GemsRow/Balance"), "20");
    world.run(0.75);
    EXPECT_EQ(text("GameOverMenu/Card/GemsRow/Balance"), "21");
    world.run(1.0);
    EXPECT_EQ(text("GameOverMenu/Card/GemsRow/Balance"), "27");
    EXPECT_EQ(runs(), 1);
}

TEST_F(Menus, GameOverWithoutGemsShowsTheBalanceAtOnce) {
    // The run itself has no gems, so there is nothing to count and the label shows 20 without a
    // frame being run.
    game->earnedGems = 20;
    menus->gameOver();
    EXPECT_EQ(text("GameOverMenu/Card/GemsRow/Balance"), "20");
    EXPECT_FALSE(menus->addedGemAnim->isPlaying());
    // The gems-added display stands at its end pose: faded out.
    EXPECT_FLOAT_EQ(world.find(std::string(kCanvas) + "/GameOverMenu/Card/GemsRow/Added").getComponent<engine::UiText>()->color.a, 0.0f);
    EXPECT_EQ(game->earnedGems, 20);
}

TEST_F(Menus, EveryWayOutOfARunBanksItsGemsExactlyOnce) {
    game->addGem(10);  // a balance banked and stored earlier
    // Retry from the pause panel banks what the run picked up so far.
    press("HUD/PauseButton");
    EXPECT_TRUE(shown("PauseMenu"));
    game->gems = 4;
    game->score = 5.0f;
    // Retry banks the run before clearing it: 10 + 4 gives 14, and gems and score return to 0.
    press("PauseMenu/Card/RetryButton");
    EXPECT_EQ(game->earnedGems, 14);
    EXPECT_EQ(game->gems, 0);
    EXPECT_FLOAT_EQ(game->score, 0.0f);
    EXPECT_TRUE(shown("HUD"));
    EXPECT_FALSE(shown("PauseMenu"));
    EXPECT_EQ(runs(), 1);
    // Game over banks; the retry after it adds nothing more and counts no second run.
    game->gems = 3;
    menus->gameOver();
    EXPECT_EQ(game->earnedGems, 17);
    press("GameOverMenu/Card/RetryButton");
    // The game over took the balance from 14 to 17. Banking again on retry would change it, and
    // would count a third run.
    EXPECT_EQ(game->earnedGems, 17);
    EXPECT_EQ(runs(), 2);
    EXPECT_EQ(world.store->getInt("EarnedGems", -1), 17);
    // Leaving for the main menu banks too, stores the best score and frees time.
    game->gems = 2;
    game->score = 99.0f;
    // Stops time as a pause does, so that the time scale of 1 found below must have been set by
    // toMainMenu().
    world.engine->time().setTimeScale(0.0f);
    menus->toMainMenu();
    EXPECT_EQ(world.store->getInt("EarnedGems", -1), 19);
    EXPECT_FLOAT_EQ(world.store->getFloat("BestScore", -1), 99.0f);
    EXPECT_FLOAT_EQ(game->score, 0.0f);
    EXPECT_FLOAT_EQ(world.engine->time().timeScale(), 1.0f);
    // The main menu is only requested here and not yet loaded, so the game manager can still be
    // read.
    EXPECT_TRUE(world.engine->sceneLoadPending());
    EXPECT_EQ(runs(), 3);
    EXPECT_TRUE(game::RunState::of(*world.engine).main<game::GameAdManager>()->banner.destroyed);
}

TEST_F(Menus, QuittingMidRunBanksItOnceAndAfterAGameOverAddsNothing) {
    game->gems = 6;
    game->score = 21.5f;
    world.engine->runQuitHooks();
    EXPECT_EQ(world.store->getInt("EarnedGems", -1), 6);
    EXPECT_FLOAT_EQ(world.store->getFloat("BestScore", -1), 21.5f);
    EXPECT_EQ(game->gems, 0);
    EXPECT_EQ(runs(), 1);
    // The second call finds the run already banked: neither the balance nor the run count moves.
    world.engine->runQuitHooks();  // once only
    EXPECT_EQ(world.store->getInt("EarnedGems", -1), 6);
    EXPECT_EQ(runs(), 1);
}

TEST_F(Menus, QuittingAfterAGameOverBanksNothingMore) {
    game->gems = 3;
    menus->gameOver();
    ASSERT_EQ(world.store->getInt("EarnedGems", -1), 3);
    // Puts the gems back on purpose: were the quit to bank again, the store would hold 6.
    game->gems = 3;  // whatever is left in the field was banked with the game over
    world.engine->runQuitHooks();
    EXPECT_EQ(world.store->getInt("EarnedGems", -1), 3);
    EXPECT_EQ(runs(), 1);
}

TEST_F(Menus, PanelsSwapAndTheSettingsPanelReturnsToTheOneItCoveredUp) {
    menus->pause();
    EXPECT_TRUE(shown("PauseMenu"));
    EXPECT_FALSE(shown("HUD"));
    EXPECT_TRUE(game::RunState::of(*world.engine).main<game::GameAdManager>()->banner.visible);
    press("PauseMenu/Card/SettingsButton");
    EXPECT_TRUE(shown("SettingsMenu"));
    EXPECT_FALSE(shown("PauseMenu"));
    // The banner belongs to the pause panel: it goes when the settings cover that panel, and is
    // also gone once the run resumes.
    EXPECT_FALSE(game::RunState::of(*world.engine).main<game::GameAdManager>()->banner.visible);
    press("SettingsMenu/Card/DoneButton");
    EXPECT_FALSE(shown("SettingsMenu"));
    EXPECT_TRUE(shown("PauseMenu"));
    press("PauseMenu/Card/ResumeButton");
    EXPECT_TRUE(shown("HUD"));
    EXPECT_FALSE(shown("PauseMenu"));
    EXPECT_FALSE(game::RunState::of(*world.engine).main<game::GameAdManager>()->banner.visible);
    // After resuming, currentMenu still refers to the pause panel although the HUD is showing. The
    // expected object is reached through the HUD's parent.
    EXPECT_EQ(menus->currentMenu.get(), world.engine->scene().find("Interface/Canvas/HUD")->parent()->find("PauseMenu"));
}

TEST_F(Menus, TheCountDownDigitShowsAndWritesItsNumber) {
    menus->showTimer(true);
    menus->setTimer(3);
    EXPECT_TRUE(shown("PauseTimer"));
    EXPECT_EQ(text("PauseTimer"), "3");
    menus->showTimer(false);
    EXPECT_FALSE(shown("PauseTimer"));
}

TEST_F(Menus, ARecordRunCelebratesAndTheNextOrdinaryRunDoesNot) {
    // The score stays at 0 in this test, so the celebration follows from this call and not from
    // comparing scores.
    menus->onRecordBeat();
    EXPECT_TRUE(menus->bestTextOutAnim->isPlaying());
    menus->gameOver();
    EXPECT_TRUE(menus->bestScoreAnim->isPlaying());
    // Retry ends the record run, so the next game over has to leave the badge still.
    menus->retry();
    menus->gameOver();
    EXPECT_FALSE(menus->bestScoreAnim->isPlaying());
    EXPECT_EQ(menus->bestScoreAnim->transform().localScale().x, 0.0f);  // pose 0 of the badge
}

TEST_F(Menus, ARunAfterABestScoreBringsTheBestScoreIn) {
    game->bestScore = 10.0f;
    // Loading the interface began a run while the best score was 0, so the start is called again
    // now that there is one.
    menus->onGameStart();
    EXPECT_TRUE(menus->bestTextInAnim->isPlaying());
}

}  // namespace
