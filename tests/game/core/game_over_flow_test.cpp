/*
 * Plays the run loop through the buttons of the real game scene: a fall ends the run, the gems go
 * to the stored balance, and retry or resume brings play back. The tests place the ball
 * themselves, press buttons by their path in the scene and let frames pass, then read the game
 * state, the store and the reported figures. The game manager outlives the reload of the scene, so
 * a reference taken before a retry is still used after it, while the scene's own objects are
 * looked up again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_world.h"
#include "engine/core/stats_report.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "game/core/game_manager.h"
#include "game/core/run_state.h"
#include "game/player/player.h"
#include "game/run/scene_manager.h"
#include "game/ui/game_menu_manager.h"

using game::GameManager;
using game::SceneManager;

namespace {

// The whole run loop through the real interface of the game scene: fall, game over, retry,
// pause and resume with its count-down, pressing the scene's own buttons.
class GameOverFlow : public ::testing::Test {
protected:
    void SetUp() override {
        // The report is in place before the scene loads, so that the first run is counted in it.
        report = &world.engine->setService(std::make_shared<engine::StatsReport>());
        world.loadMeadow();
        ASSERT_TRUE(game::RunState::of(*world.engine).main<game::GameMenuManager>());
        body = game::RunState::of(*world.engine).main<game::Player>()->gameObject().getComponent<engine::Rigidbody>();
        // A kinematic body is not pulled down by gravity, so the ball of the first scene stays
        // where a test puts it and no run ends by itself.
        body->setKinematic(true);
    }
    // The lookup by path gives nothing for a panel that is hidden, so a press also checks that the
    // button is on screen. The assertion leaves only this helper; the test that called it goes on.
    void press(const std::string& path) {
        engine::GameObject* object = world.engine->scene().find(path);
        ASSERT_NE(object, nullptr) << path << " is not shown";
        object->getComponent<engine::Button>()->press();
    }
    bool shown(const std::string& path) { return world.engine->scene().find(path) != nullptr; }
    // An eighth of a second is exact in binary, so eight frames add up to one second without
    // rounding.
    void frames(int count) {
        for (int i = 0; i < count; ++i) world.engine->runFrame(0.125);
    }
    void fall() {
        // The player is looked up on each call, so this also works on the ball of a reloaded
        // scene. One unit below the limit is enough for the next physics step to end the run.
        game::RunState::of(*world.engine).main<game::Player>()->transform().setPosition({0, game::RunState::of(*world.engine).main<game::SceneManager>()->dieHeight - 1.0f, 8});
        world.steps(1);
    }
    engine::UiText& timerText() { return *game::RunState::of(*world.engine).main<game::GameMenuManager>()->pauseTimerText; }

    coretest::World world;
    engine::StatsReport* report = nullptr;
    engine::Rigidbody* body = nullptr;
};

TEST_F(GameOverFlow, GameOverBanksTheGemsOnceAndRetryStartsAFreshRun) {
    GameManager& gm = *game::RunState::of(*world.engine).main<game::GameManager>();
    gm.gems = 3;
    fall();
    EXPECT_EQ(game::RunState::of(*world.engine).main<game::SceneManager>()->gameState, game::GameState::GameOver);
    EXPECT_TRUE(shown("Interface/Canvas/GameOverMenu")) << "opens in the same step without an ad";
    EXPECT_EQ(gm.earnedGems, 3);
    EXPECT_EQ(world.store->getInt("EarnedGems", -1), 3);
    EXPECT_EQ(report->figures["runs"], 1);
    // The ball is still below the limit in all these frames, which must not end the run again.
    frames(8);  // a second of falling behind the panel
    EXPECT_EQ(game::RunState::of(*world.engine).main<game::SceneManager>()->gameState, game::GameState::GameOver);

    press("Interface/Canvas/GameOverMenu/Card/RetryButton");
    // The score is cleared by the press itself, before the scene has been loaded again.
    EXPECT_EQ(gm.score, 0.0f);
    frames(2);  // the scene comes again at the end of the first frame, and starts in the second
    EXPECT_EQ(game::RunState::of(*world.engine).main<game::SceneManager>()->gameState, game::GameState::Game);
    EXPECT_EQ(world.engine->time().timeScale(), 1.0f);
    EXPECT_FALSE(shown("Interface/Canvas/GameOverMenu"));
    EXPECT_TRUE(shown("Interface/Canvas/HUD"));
    EXPECT_EQ(gm.earnedGems, 3);  // not banked a second time
    EXPECT_EQ(report->figures["runs"], 1);

    fall();  // the second run ends too, and counts
    EXPECT_EQ(report->figures["runs"], 2);
}

// No game over takes place here, so retry itself has to bank the gems: 0 + 2 gives a balance of 2,
// and the run's own count returns to 0 for the next run.
TEST_F(GameOverFlow, RetryFromThePausePanelBanksTheRunSoFar) {
    GameManager& gm = *game::RunState::of(*world.engine).main<game::GameManager>();
    press("Interface/Canvas/HUD/PauseButton");
    EXPECT_EQ(game::RunState::of(*world.engine).main<game::SceneManager>()->gameState, game::GameState::Paused);
    gm.gems = 2;
    press("Interface/Canvas/PauseMenu/Card/RetryButton");
    frames(2);
    EXPECT_EQ(game::RunState::of(*world.engine).main<game::SceneManager>()->gameState, game::GameState::Game);
    // Pausing must not leave its time scale behind in the new run.
    EXPECT_EQ(world.engine->time().timeScale(), 1.0f);
    EXPECT_EQ(gm.earnedGems, 2);
    EXPECT_EQ(gm.gems, 0);
}

TEST_F(GameOverFlow, ShortPauseHidesTheCountDownAndALongOneCountsThreeTwoOne) {
    press("Interface/Canvas/HUD/PauseButton");
    // Half a second of pause, short enough to resume without the digits.
    frames(4);
    press("Interface/Canvas/PauseMenu/Card/ResumeButton");
    EXPECT_FALSE(timerText().gameObject().activeSelf());
    frames(8);
    EXPECT_EQ(game::RunState::of(*world.engine).main<game::SceneManager>()->gameState, game::GameState::Game);

    press("Interface/Canvas/HUD/PauseButton");
    // Ten frames are 1.25 seconds, long enough for the count-down to appear on resume.
    frames(10);
    press("Interface/Canvas/PauseMenu/Card/ResumeButton");
    EXPECT_TRUE(timerText().gameObject().activeSelf());
    std::vector<std::string> shownDigits;
    for (int i = 0; i < 16; ++i) {
        frames(1);
        // A digit stays up for several frames, so it is noted only when it differs from the last
        // one noted. A hidden label is passed over whatever text it still holds. The sixteen
        // frames make two seconds, in which all three digits must come and go.
        if (timerText().gameObject().activeSelf() && (shownDigits.empty() || shownDigits.back() != timerText().text))
            shownDigits.push_back(timerText().text);
    }
    EXPECT_EQ(shownDigits, (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_FALSE(timerText().gameObject().activeSelf());
    EXPECT_EQ(game::RunState::of(*world.engine).main<game::SceneManager>()->gameState, game::GameState::Game);
}

}  // namespace
