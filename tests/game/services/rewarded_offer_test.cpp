// The main menu's rewarded offer on the scripted clock and the ad stand-in: when the offer comes,
// what a watched, cancelled or failed video does, and the menu banner with the screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "game/core/game_manager.h"
#include "game/core/run_state.h"
#include "game/services/menu_ad_manager.h"
#include "game/ui/main_menu_manager.h"
#include "services_world.h"

using game::GameManager;
using game::MainMenuManager;
using game::MenuAdManager;
using servicestest::noonMinutes;

namespace {

constexpr const char* kOffer = "Menu/Canvas/Home/RewardOffer/RewardButton";
constexpr const char* kLoading = "Menu/Canvas/AdLoadingMenu";
constexpr const char* kFailed = "Menu/Canvas/AdFailedMenu";

bool offerCameIn(engine::Engine& engine) {
    const game::UIAnimator& offer = *game::RunState::of(engine).main<game::MainMenuManager>()->rewardAdBtnAnim;
    return offer.isPlaying() || offer.i > 0.0f;
}

// Runs the menu for that many minutes of game time, fast (the wait is on game time): up to
// 20 s of game time a frame, the last frame only what is left.
void runMinutes(servicestest::World& world, double minutes) {
    engine::Time& time = world.engine->time();
    const double target = time.time() + minutes * 60.0;
    time.setTimeScale(60.0f);
    while (time.time() < target - 1e-6) world.engine->runFrame(std::min(0.3, (target - time.time()) / 60.0));
    time.setTimeScale(1.0f);
}

// The offer's wait for a stored "LastAdTime", seen from the outside: not yet at `before`
// minutes, come by `after` minutes.
struct ScheduleCase {
    const char* name;
    const char* stored;  // nullptr: never stored (first launch)
    double before, after;
    const char* storedAfter;  // nullptr: the same as before
};

class OfferSchedule : public ::testing::TestWithParam<ScheduleCase> {};

TEST_P(OfferSchedule, TheOfferComesWhenItsIntervalHasPassedOnTheLocalClock) {
    const ScheduleCase c = GetParam();
    servicestest::World world;
    if (c.stored) world.store->setString("LastAdTime", c.stored);
    world.load("MainMenu");
    EXPECT_EQ(world.store->getString("LastAdTime", "?"),
              c.storedAfter ? std::string(c.storedAfter) : std::string(c.stored));
    runMinutes(world, c.before);
    EXPECT_FALSE(offerCameIn(*world.engine)) << "too early at " << c.before << " minutes";
    runMinutes(world, c.after - c.before);
    EXPECT_TRUE(offerCameIn(*world.engine)) << "not come after " << c.after << " minutes";
}

const std::string kNoon = std::to_string(noonMinutes());
const std::string k45Ago = std::to_string(noonMinutes() - 45);
const std::string k60Ahead = std::to_string(noonMinutes() + 60);
const std::string k10Ago = std::to_string(noonMinutes() - 10);

INSTANTIATE_TEST_SUITE_P(
    StoredTimes, OfferSchedule,
    ::testing::Values(
        // First launch: the current minute is stored and the offer comes after 30 minutes.
        ScheduleCase{"FirstLaunch", nullptr, 29.9, 30.1, kNoon.c_str()},
        // The last ad 45 minutes ago: after the shortest wait, 0.3 s.
        ScheduleCase{"Past45Minutes", k45Ago.c_str(), 0.25 / 60.0, 0.35 / 60.0, nullptr},
        // 10 minutes ago: the remaining 20.
        ScheduleCase{"Past10Minutes", k10Ago.c_str(), 19.9, 20.1, nullptr},
        // The clock was set back, or the store edited: a minute in the future counts as now,
        // however far ahead, instead of holding the offer back for good.
        ScheduleCase{"Ahead60Minutes", k60Ahead.c_str(), 29.9, 30.1, kNoon.c_str()},
        ScheduleCase{"FarAhead", "99999999999", 29.9, 30.1, kNoon.c_str()},
        ScheduleCase{"Largest64BitValue", "9223372036854775807", 29.9, 30.1, kNoon.c_str()},
        // A stored text that is not a number counts as never instead of stopping the menu.
        ScheduleCase{"NotANumber", "soon", 29.9, 30.1, kNoon.c_str()}),
    [](const ::testing::TestParamInfo<ScheduleCase>& info) { return std::string(info.param.name); });

class RewardedOffer : public ::testing::Test {
protected:
    explicit RewardedOffer(const std::string& ads = "normal") : world(ads) {}
    void SetUp() override {
        world.load("MainMenu");
        ASSERT_TRUE(game::RunState::of(*world.engine).main<game::MenuAdManager>());
    }
    MainMenuManager& menu() { return *game::RunState::of(*world.engine).main<game::MainMenuManager>(); }
    int balance() { return game::RunState::of(*world.engine).main<game::GameManager>()->earnedGems; }

    servicestest::World world;
};

TEST_F(RewardedOffer, AWatchedVideoAddsThirtyGemsOnceAndStartsTheIntervalAgain) {
    world.store->setString("LastAdTime", std::to_string(noonMinutes() - 45));
    engine::Clock::application().setFixedTime({2026, 12, 24, 12, 7, 0, 0});
    world.press(kOffer);
    EXPECT_TRUE(world.shown(kLoading));
    world.run(world.network->profile().loadSeconds + 0.3);
    ASSERT_TRUE(world.shown("AdRewarded/Backdrop/Card"));
    world.run(world.network->profile().rewardedSeconds + 0.5);
    EXPECT_EQ(balance(), MainMenuManager::kReward);
    world.press("AdRewarded/Backdrop/Card/Close");
    world.run(0.3);
    EXPECT_FALSE(world.shown("AdRewarded"));
    EXPECT_FALSE(world.shown(kLoading));
    // An earned event delivered once more (late, or twice by the network) grants nothing more.
    game::RunState::of(*world.engine).main<game::MenuAdManager>()->rewarded->onUserEarnedReward.invoke(engine::sdk::Reward{"reward", 1.0});
    world.run(0.1);
    EXPECT_EQ(balance(), 30) << "the reward is granted once";
    EXPECT_EQ(world.store->getInt("EarnedGems", -1), 30);
    EXPECT_EQ(world.store->getString("LastAdTime", ""), std::to_string(noonMinutes() + 7));
    EXPECT_EQ(menu().rewardAdBtnAnim->i, 0.0f) << "the offer is back in its start pose";
    EXPECT_FALSE(menu().rewardAdBtnAnim->isPlaying());
}

TEST_F(RewardedOffer, ClosingTheVideoEarlyGrantsNothing) {
    world.press(kOffer);
    world.run(world.network->profile().loadSeconds + 0.4);
    world.press("AdRewarded/Backdrop/Card/Close");
    world.run(world.network->profile().rewardedSeconds + 1.0);
    EXPECT_EQ(balance(), 0);
    EXPECT_FALSE(world.shown(kLoading));
    EXPECT_FALSE(world.shown(kFailed));
}

TEST_F(RewardedOffer, AVideoLoadedAfterACancelShowsAtOnceOnTheNextTap) {
    world.press(kOffer);
    world.press("Menu/Canvas/AdLoadingMenu/Card/CancelButton");
    EXPECT_FALSE(world.shown(kLoading));
    world.run(world.network->profile().loadSeconds + 0.4);
    EXPECT_FALSE(world.shown("AdRewarded")) << "nobody waits for it";
    EXPECT_TRUE(game::RunState::of(*world.engine).main<game::MenuAdManager>()->rewarded->isLoaded());
    world.press(kOffer);
    world.run(0.1);
    EXPECT_TRUE(world.shown("AdRewarded")) << "shown without waiting for a load";
    EXPECT_EQ(game::RunState::of(*world.engine).main<game::MenuAdManager>()->rewardedRequests(), 1) << "no new request";
}

class RewardedOfferNoFill : public RewardedOffer {
protected:
    RewardedOfferNoFill() : RewardedOffer("none") {}
};

TEST_F(RewardedOfferNoFill, AFailedLoadShowsTheFailureOverlayAndRetryAsksAgain) {
    world.press(kOffer);
    world.run(world.network->profile().loadSeconds + 0.2);
    EXPECT_FALSE(world.shown(kLoading));
    EXPECT_TRUE(world.shown(kFailed));
    world.press("Menu/Canvas/AdFailedMenu/Card/RetryButton");
    EXPECT_TRUE(world.shown(kLoading));
    EXPECT_FALSE(world.shown(kFailed));
    EXPECT_EQ(game::RunState::of(*world.engine).main<game::MenuAdManager>()->rewardedRequests(), 2) << "a failed request is replaced";
    EXPECT_EQ(balance(), 0);
}

TEST_F(RewardedOffer, TheMenuBannerShowsOnTheHomeScreenOnlyAndGoesWithTheGame) {
    world.run(world.network->profile().loadSeconds + 0.2);
    EXPECT_TRUE(world.shown("AdBanner/Strip"));
    menu().showScreen(game::MainMenuScreen::Settings);
    world.run(0.1);
    EXPECT_FALSE(world.shown("AdBanner"));
    menu().showScreen(game::MainMenuScreen::Skins);
    world.run(0.1);
    EXPECT_FALSE(world.shown("AdBanner")) << "the skin screen leaves the banner as it was";
    menu().showScreen(game::MainMenuScreen::Home);
    world.run(0.1);
    EXPECT_TRUE(world.shown("AdBanner"));
    menu().startGame("Meadow");
    EXPECT_TRUE(game::RunState::of(*world.engine).main<game::MenuAdManager>()->banner.destroyed);
}

TEST_F(RewardedOffer, ABannerThatLoadsAfterAScreenHidItStaysHiddenUntilHome) {
    menu().showScreen(game::MainMenuScreen::Settings);
    world.run(world.network->profile().loadSeconds + 0.2);
    EXPECT_FALSE(world.shown("AdBanner")) << "not laid over the settings' buttons";
    menu().showScreen(game::MainMenuScreen::Home);
    world.run(0.1);
    EXPECT_TRUE(world.shown("AdBanner/Strip"));
}

}  // namespace
