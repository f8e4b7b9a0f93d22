// The interstitial between a game over and the game-over panel, on the real game scene and the
// ad stand-in: when it is due, that the panel waits for its close, and that an ad that fails or
// never appears still leaves the player the panel.
#include <gtest/gtest.h>

#include "../key_press.h"
#include "engine/physics/rigidbody.h"
#include "game/core/run_state.h"
#include "game/player/player.h"
#include "game/run/scene_manager.h"
#include "game/services/game_ad_manager.h"
#include "game/ui/game_menu_manager.h"
#include "services_world.h"

using game::GameAdManager;
using game::SceneManager;

namespace {

// Plays game overs on the loaded game scene and watches whether the panel or an interstitial ad
// comes up. `gameOver` drops the ball below the death height and reports whether the panel opened
// in that same step; `retry` reloads the scene through the panel's button, so it needs the panel
// open. Two conditions make an ad due, a count of game overs and a span of real time, and the
// tests meet them separately or together. The derived fixtures differ only in how the ad network
// behaves, which is fixed when the world is constructed.
constexpr const char* kPanel = "Interface/Canvas/GameOverMenu";

class Interstitial : public ::testing::Test {
protected:
    explicit Interstitial(const std::string& ads = "normal", engine::sdk::AdProfile profile = {})
        : world(ads, profile) {}
    void SetUp() override {
        // This count lives in the run state and outlasts scene reloads, unlike the settings on the
        // ad manager, so it is cleared before the scene loads.
        game::RunState::of(*world.engine).gameOversSinceAd = 0;
        world.load("Meadow");
        ASSERT_TRUE(game::RunState::of(*world.engine).main<game::GameAdManager>());
        holdTheBall();
    }
    // A kinematic body ignores gravity, so the ball cannot fall and cause a game over the test did
    // not ask for. Each reload brings a new ball, which is why `retry` calls this again.
    void holdTheBall() {
        game::RunState::of(*world.engine).main<game::Player>()->gameObject().getComponent<engine::Rigidbody>()->setKinematic(true);
    }
    // One game over; true when the panel opened at once.
    bool gameOver() {
        // One unit below the limit is enough: with a `dieHeight` of -10 the ball is put at -11,
        // and the next physics step ends the run.
        game::RunState::of(*world.engine).main<game::Player>()->transform().setPosition({0, game::RunState::of(*world.engine).main<game::SceneManager>()->dieHeight - 1.0f, 8});
        world.engine->runPhysicsStep();
        EXPECT_EQ(game::RunState::of(*world.engine).main<game::SceneManager>()->gameState, game::GameState::GameOver);
        // Read straight after the physics step with no frame in between, so false means that the
        // panel was held back, whatever happens later.
        return world.shown(kPanel);
    }
    void retry() {
        world.press("Interface/Canvas/GameOverMenu/Card/RetryButton");
        world.run(0.2);  // the scene comes again at the end of the first frame, and starts in the second
        holdTheBall();
    }
    // Waits real time with the run paused, so that the ball stays where it is.
    void waitPaused(double seconds) {
        world.engine->time().setTimeScale(0.0f);
        // A time scale of 0 stops game time while frames keep passing real time; 31 seconds take
        // 124 frames of 0.25.
        world.run(seconds, 0.25);
        world.engine->time().setTimeScale(1.0f);
    }

    servicestest::World world;
};

TEST_F(Interstitial, TheFifthGameOverAfterThirtySecondsShowsItAndThePanelOpensOnlyOnClose) {
    // Past the 30 seconds from the start, so only the count is lacking during the first four game
    // overs.
    waitPaused(31.0);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_TRUE(gameOver()) << "game over " << i << " shows no ad";
        retry();
    }
    EXPECT_FALSE(gameOver()) << "the fifth holds the panel back";
    world.run(0.2);
    ASSERT_TRUE(world.shown("AdInterstitial/Backdrop/Card"));
    // The count is already back at zero while the card is still open, before any close.
    EXPECT_EQ(game::RunState::of(*world.engine).gameOversSinceAd, 0);
    world.run(world.network->profile().interstitialCloseDelay + 0.2);
    EXPECT_FALSE(world.shown(kPanel)) << "the panel waits for the close";
    world.press("AdInterstitial/Backdrop/Card/Close");
    world.run(0.2);
    EXPECT_FALSE(world.shown("AdInterstitial"));
    EXPECT_TRUE(world.shown(kPanel));
    // The interval starts again from the close.
    retry();
    // The fifth one meets the count again, but the retries of 0.2 seconds add up to only about one
    // second since the close, so time alone holds the ad back.
    for (int i = 1; i <= 5; ++i) {
        EXPECT_TRUE(gameOver()) << "within 30 s of the last ad, game over " << i;
        retry();
    }
}

TEST_F(Interstitial, TooSoonAfterTheScenesCreationTheCountGoesOnUntilTheTimeHasCome) {
    waitPaused(20.0);
    for (int i = 1; i <= 5; ++i) {
        EXPECT_TRUE(gameOver()) << "game over " << i << " comes within 30 s";
        retry();
    }
    waitPaused(11.0);
    // About 20 + 5 x 0.2 + 11 = 32 seconds have passed. The reloads did not restart the wait, and
    // a count of six, above the required five, still qualifies.
    EXPECT_FALSE(gameOver()) << "the sixth, past 30 s, shows the ad";
}

TEST_F(Interstitial, TheCardsCloseTakesTheKeysOnceShownAndTheCardGoesWhenThePanelOpensAtTheTimeOut) {
    // With an interval of 1 the first game over is due, leaving only the time to wait for.
    game::RunState::of(*world.engine).main<game::GameAdManager>()->interstitialGameInterval = 1;
    waitPaused(31.0);
    EXPECT_FALSE(gameOver());
    world.run(0.2);
    ASSERT_TRUE(world.shown("AdInterstitial/Backdrop/Card"));
    // Counting down: Enter does nothing yet, and reaches nothing under the card.
    gametest::pressKey(*world.engine, SDLK_RETURN);
    world.run(0.2);
    EXPECT_TRUE(world.shown("AdInterstitial/Backdrop/Card"));
    EXPECT_FALSE(world.shown("AdInterstitial/Backdrop/Card/Close"));
    world.run(world.network->profile().interstitialCloseDelay);
    ASSERT_TRUE(world.shown("AdInterstitial/Backdrop/Card/Close"));
    EXPECT_TRUE(world.shown("AdInterstitial/Backdrop/Card/CloseFocus")) << "the close shows it has the focus";
    for (int key : {SDLK_LEFT, SDLK_DOWN}) gametest::pressKey(*world.engine, key);
    world.run(0.2);
    EXPECT_TRUE(world.shown("AdInterstitial/Backdrop/Card")) << "the arrows leave the focus on the close";
    gametest::pressKey(*world.engine, SDLK_RETURN);
    world.run(0.2);
    EXPECT_FALSE(world.shown("AdInterstitial"));
    EXPECT_TRUE(world.shown(kPanel));

    // The next card is left on the screen: at the time-out the panel opens and the card goes.
    retry();
    game::RunState::of(*world.engine).main<game::GameAdManager>()->interstitialGameInterval = 1;  // the fresh scene's
    waitPaused(31.0);
    EXPECT_FALSE(gameOver());
    world.run(0.2);
    ASSERT_TRUE(world.shown("AdInterstitial/Backdrop/Card"));
    // With the 0.2 seconds above this stops 0.8 before the time-out; the 1.5 that follow end 0.7
    // after it.
    world.run(GameAdManager::kCloseTimeout - 1.0, 0.5);
    EXPECT_FALSE(world.shown(kPanel));
    world.run(1.5);
    EXPECT_TRUE(world.shown(kPanel));
    EXPECT_FALSE(world.shown("AdInterstitial"));
}

class InterstitialLost : public Interstitial {
protected:
    // Static because it is called while the base class is still to be constructed. A rate of 1
    // makes the outcome certain instead of random.
    static engine::sdk::AdProfile lost() {
        engine::sdk::AdProfile p;
        p.lostShowRate = 1.0;
        return p;
    }
    InterstitialLost() : Interstitial("", lost()) {}
};

TEST_F(InterstitialLost, AnAdThatNeverAppearsStillLeavesThePanel) {
    game::RunState::of(*world.engine).main<game::GameAdManager>()->interstitialGameInterval = 1;
    waitPaused(31.0);
    EXPECT_FALSE(gameOver());
    // Half a second short of the limit, then half a second past it, so the panel must open inside
    // that one-second window.
    world.run(GameAdManager::kAppearTimeout - 0.5);
    EXPECT_FALSE(world.shown(kPanel));
    world.run(1.0);
    EXPECT_TRUE(world.shown(kPanel));
    EXPECT_FALSE(world.shown("AdInterstitial"));
}

class InterstitialFailing : public Interstitial {
protected:
    static engine::sdk::AdProfile failing() {
        engine::sdk::AdProfile p;
        p.showFailRate = 1.0;
        return p;
    }
    InterstitialFailing() : Interstitial("", failing()) {}
};

TEST_F(InterstitialFailing, AnAdThatFailsToShowOpensThePanelAtOnceAndLoadsTheNext) {
    game::RunState::of(*world.engine).main<game::GameAdManager>()->interstitialGameInterval = 1;
    waitPaused(31.0);
    // Even a failing ad holds the panel back at this moment: the failure is only acted on in the
    // frames that follow.
    EXPECT_FALSE(gameOver());
    world.run(0.2);
    EXPECT_TRUE(world.shown(kPanel));
    world.run(world.network->profile().loadSeconds + 0.2);
    EXPECT_TRUE(game::RunState::of(*world.engine).main<game::GameAdManager>()->interstitial->isLoaded());
}

class InterstitialNoFill : public Interstitial {
protected:
    InterstitialNoFill() : Interstitial("none") {}
};

TEST_F(InterstitialNoFill, WithoutALoadedAdTheDueGameOverOpensThePanelAtOnce) {
    waitPaused(31.0);
    // Six rounds, so that the fifth and sixth are both due by count and time and still find no ad
    // to show.
    for (int i = 1; i <= 6; ++i) {
        EXPECT_TRUE(gameOver()) << "game over " << i;
        retry();
    }
    EXPECT_EQ(game::RunState::of(*world.engine).gameOversSinceAd, 6) << "the count goes on until an ad can be shown";
}

TEST_F(Interstitial, TheGameBannerShowsWithThePauseAndGameOverPanels) {
    // The banner has had time to load by now, so its absence is down to the run being played and
    // not to a pending load.
    world.run(world.network->profile().loadSeconds + 0.2);
    EXPECT_FALSE(world.shown("AdBanner")) << "hidden while a run is played";
    game::RunState::of(*world.engine).main<game::GameMenuManager>()->pause();
    world.run(0.1);
    EXPECT_TRUE(world.shown("AdBanner/Strip"));
    game::RunState::of(*world.engine).main<game::GameMenuManager>()->resume();
    // The ball is still kinematic from SetUp, so three seconds of unpaused play do not end the
    // run.
    world.run(3.0);
    EXPECT_FALSE(world.shown("AdBanner"));
    gameOver();
    world.run(0.1);
    EXPECT_TRUE(world.shown("AdBanner"));
}

}  // namespace
