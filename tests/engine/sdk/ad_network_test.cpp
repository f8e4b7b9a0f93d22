// The ad stand-in on the real settings/ads.json: load times, fill, failures, house ads on the
// screen and the events the game gets, each once, on the main thread.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/sdk/ad_network.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "sdk_world.h"

namespace engine::sdk {
namespace {

// Each test puts an AdNetwork into the world's engine as a service, makes an ad from it and then
// alternates calls on the ad with world.run(), which lets load times, count-downs and event
// delivery pass. A full-screen ad goes from load to loaded, then from show to opening and closed,
// and needs a new load before it can show again. record() turns its events into text in one shared
// list, so a single comparison checks their order and that none came twice.
class AdNetworkTest : public ::testing::Test {
protected:
    AdNetwork& network(const std::string& profile) {
        return world.engine->setService(std::make_shared<AdNetwork>(AdSettings::load(world.engine->content()), profile, 7u));
    }
    // Replaces the file's profiles with this one and keeps its other settings, so a test can force
    // an outcome, such as a failure rate of 1.
    AdNetwork& network(const AdProfile& profile) {
        AdSettings settings = AdSettings::load(world.engine->content());
        settings.profiles = {{"test", profile}};
        return world.engine->setService(std::make_shared<AdNetwork>(settings, "test", 7u));
    }
    void pressClose(const std::string& card) {
        GameObject* close = world.engine->scene().find(card + "/Backdrop/Card/Close");
        // A failed ASSERT leaves only this helper; the calling test runs on, already marked as
        // failed.
        ASSERT_NE(close, nullptr) << "no close button shown";
        close->getComponent<Button>()->press();
    }
    // Records every event of a full-screen ad, in order.
    template <class Ad>
    void record(Ad& ad) {
        // Ads recorded one after another append to the same list, so a test that wants only the
        // later one's events clears it in between.
        ad.onLoaded.addListener([this] { events.push_back("loaded"); });
        ad.onFailedToLoad.addListener([this](AdError e) { events.push_back("failed to load: " + e.message); });
        ad.onOpening.addListener([this] { events.push_back("opening"); });
        ad.onClosed.addListener([this] { events.push_back("closed"); });
        ad.onFailedToShow.addListener([this](AdError e) { events.push_back("failed to show: " + e.message); });
    }

    // A rewarded video of `ads`, its events recorded, loaded and on screen for a moment.
    std::shared_ptr<RewardedAd> shownRewarded(AdNetwork& ads) {
        auto video = ads.createRewarded("unit");
        record(*video);
        video->load(AdRequest{});
        // The fixed 1.2 seconds must outlast the profile's load time; a longer loadSeconds for
        // "normal" in the settings would make show() come too early here and in the tests below.
        world.run(1.2);
        video->show();
        world.run(0.2);
        return video;
    }

    sdktest::World world;
    std::vector<std::string> events;
};

TEST_F(AdNetworkTest, ProfilesOfTheSettingsFile) {
    const AdSettings settings = AdSettings::load(world.engine->content());
    for (const char* name : {"normal", "none", "flaky", "slow"}) EXPECT_NE(settings.profile(name), nullptr) << name;
    EXPECT_EQ(settings.profile("none")->fillRate, 0.0);
    EXPECT_GT(settings.profile("slow")->loadSeconds, settings.profile("normal")->loadSeconds);
    // A profile name the settings lack is refused on construction, not at the first load.
    EXPECT_THROW(AdNetwork(settings, "often", 1u), std::invalid_argument);
}

TEST_F(AdNetworkTest, ABannerShowsItsStripOnceLoadedAndFollowsShowHideAndDestroy) {
    AdNetwork& ads = network("normal");
    auto banner = ads.createBanner("unit", AdPosition::Bottom);
    int loaded = 0;
    banner->onLoaded.addListener([&] { ++loaded; });
    banner->load(AdRequest{});
    // Stops 0.2 seconds short of the load time; the next run of 0.4 ends 0.2 past it, so neither
    // check falls on the exact moment.
    world.run(ads.profile().loadSeconds - 0.2);
    EXPECT_EQ(loaded, 0);
    EXPECT_FALSE(world.shown("AdBanner"));
    world.run(0.4);
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(world.shown("AdBanner/Strip"));
    banner->hide();
    world.run(0.2);
    EXPECT_FALSE(world.shown("AdBanner"));
    // Hiding keeps the loaded ad: it comes back without another load, which the final count of 1
    // confirms.
    banner->show();
    world.run(0.2);
    EXPECT_TRUE(world.shown("AdBanner"));
    banner->destroy();
    banner->show();
    world.run(0.2);
    EXPECT_FALSE(world.shown("AdBanner")) << "a destroyed banner never comes back";
    EXPECT_EQ(loaded, 1);
}

TEST_F(AdNetworkTest, NoFillFailsEveryLoad) {
    AdNetwork& ads = network("none");
    auto interstitial = ads.createInterstitial("unit");
    record(*interstitial);
    interstitial->load(AdRequest{});
    world.run(2.0);
    EXPECT_EQ(events, (std::vector<std::string>{"failed to load: no fill"}));
    EXPECT_FALSE(interstitial->isLoaded());
    // Showing an ad that never loaded is answered with an event, not with an exception or an empty
    // card.
    interstitial->show();
    world.run(0.3);
    EXPECT_EQ(events.back(), "failed to show: the ad is not ready");
    EXPECT_FALSE(world.shown("AdInterstitial"));
}

TEST_F(AdNetworkTest, AnInterstitialCardClosesOnlyAfterItsCountDownAndReportsEachEventOnce) {
    AdNetwork& ads = network("normal");
    auto interstitial = ads.createInterstitial("unit");
    record(*interstitial);
    interstitial->load(AdRequest{});
    world.run(1.2);
    ASSERT_TRUE(interstitial->isLoaded());
    interstitial->show();
    world.run(0.2);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening"}));
    EXPECT_TRUE(world.shown("AdInterstitial/Backdrop/Card"));
    EXPECT_FALSE(world.shown("AdInterstitial/Backdrop/Card/Close")) << "closable only after the count-down";
    // This text depends on the interstitialCloseDelay of "normal"; changing that setting changes
    // the number shown.
    EXPECT_EQ(world.engine->scene().find("AdInterstitial/Backdrop/Card/Status")->getComponent<UiText>()->text,
              "Close in 3");
    // Taken means the card consumed the key, yet it stays open: the key must neither close it
    // early nor reach the game behind it.
    EXPECT_TRUE(world.pressBackTaken()) << "the card keeps the back key while it counts down";
    EXPECT_TRUE(world.shown("AdInterstitial"));
    // The whole delay is run on top of the 0.2 seconds already passed, so the count-down is surely
    // over.
    world.run(ads.profile().interstitialCloseDelay);
    // The closed card must stay findable until the next frame runs, or the second pressClose would
    // fail on a missing button.
    pressClose("AdInterstitial");
    pressClose("AdInterstitial");  // a second tap in the same frame closes nothing more
    world.run(0.3);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening", "closed"}));
    EXPECT_FALSE(world.shown("AdInterstitial"));
    EXPECT_FALSE(interstitial->isLoaded()) << "a shown ad is used up";
    // The same object loads again with a new request.
    interstitial->load(AdRequest{});
    world.run(1.2);
    EXPECT_EQ(events.back(), "loaded");
}

TEST_F(AdNetworkTest, ARewardedVideoGrantsOnlyWhenPlayedToTheEnd) {
    AdNetwork& ads = network("normal");
    int rewards = 0;
    // Plays one video from load to close and returns it, so that its reward state can be read
    // afterwards. The close button is pressed the given number of seconds after show().
    auto watch = [&](double secondsBeforeClose) {
        auto video = ads.createRewarded("unit");
        record(*video);
        video->onUserEarnedReward.addListener([&](Reward) { ++rewards; });
        video->load(AdRequest{});
        world.run(1.2);
        video->show();
        world.run(secondsBeforeClose);
        pressClose("AdRewarded");
        world.run(0.3);
        return video;
    };
    // One second short of the end. Unlike the interstitial, this card can be closed while it still
    // plays.
    auto early = watch(ads.profile().rewardedSeconds - 1.0);
    EXPECT_EQ(rewards, 0) << "closing early grants nothing";
    EXPECT_FALSE(early->rewardGranted());
    // Runs past the moment at which the closed video would have ended, while `early` still keeps
    // the ad alive, so a timer left running would show up as a reward.
    world.run(ads.profile().rewardedSeconds);
    EXPECT_EQ(rewards, 0) << "not even when the video's time comes later";
    // Drops the first viewing's events, so that the comparison below sees the full viewing alone.
    events.clear();
    auto full = watch(ads.profile().rewardedSeconds + 0.5);
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(full->rewardGranted());
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening", "closed"}));
}

TEST_F(AdNetworkTest, FailuresToShowAndAdsThatNeverAppear) {
    AdProfile failing;
    // A rate of 1 makes the outcome certain; the other values keep the defaults of AdProfile,
    // under which the load still succeeds.
    failing.showFailRate = 1.0;
    AdNetwork& ads = network(failing);
    auto interstitial = ads.createInterstitial("unit");
    record(*interstitial);
    interstitial->load(AdRequest{});
    world.run(1.2);
    interstitial->show();
    world.run(0.3);
    EXPECT_EQ(events.back(), "failed to show: the ad could not be shown");
    EXPECT_FALSE(world.shown("AdInterstitial"));

    AdProfile lost;
    lost.lostShowRate = 1.0;
    AdNetwork& silent = network(lost);
    auto never = silent.createInterstitial("unit");
    events.clear();
    record(*never);
    never->load(AdRequest{});
    world.run(1.2);
    never->show();
    // Long enough for a late event to turn up, since the point is that neither opening, closed nor
    // a failure follows.
    world.run(5.0);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded"})) << "nothing at all is reported";
    EXPECT_FALSE(world.shown("AdInterstitial"));
    // The lost show must not leave the ad stuck as showing, or this load would be ignored.
    never->load(AdRequest{});
    world.run(1.2);
    EXPECT_EQ(events.back(), "loaded") << "an ad that never appeared can be requested again";
}

TEST_F(AdNetworkTest, TheBackKeyClosesAClosableCard) {
    auto video = shownRewarded(network("normal"));
    // The video has run for only 0.2 seconds, so the key closes it early, and it grants no reward.
    EXPECT_TRUE(world.pressBackTaken());
    world.run(0.2);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening", "closed"}));
    EXPECT_FALSE(video->rewardGranted());
    // With the card gone, the key is free for the game again.
    EXPECT_FALSE(world.pressBackTaken());
}

TEST_F(AdNetworkTest, ACardThatGoesWithItsSceneCountsAsClosed) {
    auto video = shownRewarded(network("normal"));
    // Nobody presses close here; the card's removal alone must raise the closed event, or a game
    // waiting for it would wait for ever.
    world.engine->loadScene("test_ui");
    world.run(0.5);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening", "closed"}));
    EXPECT_FALSE(world.shown("AdRewarded"));
}

TEST_F(AdNetworkTest, EventsAreDecidedOnTheWorkerAndDeliveredOnTheMainThread) {
    AdNetwork& ads = network("normal");
    auto banner = ads.createBanner("unit", AdPosition::Top);
    std::thread::id deliveredOn;
    banner->onLoaded.addListener([&] { deliveredOn = std::this_thread::get_id(); });
    std::thread::id decidedOn;
    bool decidedOnWorker = false;
    // A probe task notes which thread the runtime uses for its work, to be compared with the
    // thread that receives the banner's event.
    ads.runtime().scheduleNow([&] {
        decidedOn = std::this_thread::get_id();
        decidedOnWorker = ads.runtime().onWorkerThread();
    });
    banner->load(AdRequest{});
    world.run(1.2);
    EXPECT_EQ(deliveredOn, std::this_thread::get_id());
    EXPECT_TRUE(decidedOnWorker);
    // A default id stands for no thread, so this proves that the probe ran at all.
    EXPECT_NE(decidedOn, std::thread::id());
    // Off the main thread, unless the build runs its tasks inline on the frame thread.
    EXPECT_EQ(decidedOn == std::this_thread::get_id(), ads.runtime().runsInline());
}

}  // namespace
}  // namespace engine::sdk
