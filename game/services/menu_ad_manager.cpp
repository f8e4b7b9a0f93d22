/*
 * Runs the main menu's two ads: a banner loaded at creation and a rewarded ad made on request. A
 * request first records the asker in watcher_, then either shows an ad that is already loaded or
 * creates one and wires its events back to this manager, which passes the outcome on to that
 * asker. Listeners hold a Ref and check it at each call, so an event that comes after the manager
 * has gone does nothing.
 */
#include "game/services/menu_ad_manager.h"

#include "engine/core/engine.h"
#include "engine/sdk/ad_network.h"
#include "game/core/run_state.h"
#include "game/services/accounts.h"

namespace game {

engine::sdk::AdNetwork* MenuAdManager::network() const {
    engine::Engine* e = engine();
    return e ? e->service<engine::sdk::AdNetwork>() : nullptr;
}

void MenuAdManager::onCreate() {
    runStateOf(*this).setMain(*this);
    if (engine::sdk::AdNetwork* ads = network()) ads->initialize(Accounts::load(engine()->content()).adApplicationId);
    requestBanner();
}

void MenuAdManager::onDestroy() {
    runStateOf(*this).releaseMain(*this);
}

void MenuAdManager::requestBanner() {
    engine::sdk::AdNetwork* ads = network();
    if (!ads) return;
    banner.view = ads->createBanner(Accounts::load(engine()->content()).bannerUnitId, engine::sdk::AdPosition::Bottom);
    engine::Ref<MenuAdManager> self(this);
    banner.view->onLoaded.addListener([self] {
        if (MenuAdManager* manager = self.get()) manager->onBannerLoad();
    });
    banner.view->load(engine::sdk::AdRequest{});
}

void MenuAdManager::onBannerLoad() {
    // Only where the menus want it: a screen opened before the load (settings, about, loading)
    // hid it, and the late load must not lay it over that screen's buttons.
    if (banner.visible) banner.show();
}

void MenuAdManager::requestRewarded(engine::Component& owner, RewardedAdWatcher& watcher) {
    // The watcher is recorded before anything can fail, because onAdFailed below finds it through
    // watcher_.
    watcher_.offer(owner, watcher);
    // This finds an ad whose load finished after cancelRewarded: onRewardedLoad left it unshown
    // with rewardedAvailable still true, so it is shown now without a new request.
    if (rewardedAvailable && rewarded && rewarded->isLoaded()) {
        rewarded->show();
        return;
    }
    engine::sdk::AdNetwork* ads = network();
    if (!ads) {
        onAdFailed();
        return;
    }
    rewarded = ads->createRewarded(Accounts::load(engine()->content()).rewardedUnitId);
    ++rewardedRequests_;
    engine::Ref<MenuAdManager> self(this);
    auto call = [self](void (MenuAdManager::*handler)()) {
        return [self, handler](auto&&...) {
            if (MenuAdManager* manager = self.get()) (manager->*handler)();
        };
    };
    rewarded->onLoaded.addListener(call(&MenuAdManager::onRewardedLoad));
    // One grant per ad however often its earned event comes.
    auto granted = std::make_shared<bool>(false);
    // Copies of this listener share the flag through the shared pointer, and each new ad gets its
    // own, so a later ad can grant again.
    rewarded->onUserEarnedReward.addListener([self, granted](engine::sdk::Reward) {
        if (*granted) return;
        *granted = true;
        if (MenuAdManager* manager = self.get()) manager->onEarnedReward();
    });
    rewarded->onClosed.addListener(call(&MenuAdManager::onAdClosed));
    rewarded->onFailedToLoad.addListener(call(&MenuAdManager::onAdFailed));
    rewarded->onFailedToShow.addListener(call(&MenuAdManager::onAdFailed));
    rewarded->load(engine::sdk::AdRequest{});
    showRewardedOnLoad = true;
    rewardedAvailable = true;
}

void MenuAdManager::onRewardedLoad() {
    // After cancelRewarded the player no longer waits, so the loaded ad is kept for the next
    // request.
    if (!showRewardedOnLoad || !rewarded) return;
    rewarded->show();
    rewardedAvailable = false;
}

void MenuAdManager::onEarnedReward() {
    if (RewardedAdWatcher* watcher = watcher_.get()) watcher->onRewardEarn();
}

void MenuAdManager::onAdClosed() {
    if (RewardedAdWatcher* watcher = watcher_.get()) watcher->onAdClose();
}

void MenuAdManager::onAdFailed() {
    if (RewardedAdWatcher* watcher = watcher_.get()) watcher->onAdFail();
}

}  // namespace game
