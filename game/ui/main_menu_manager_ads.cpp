// The main menu's side of the ad placement and the leaderboard: the rewarded-ad offer's schedule
// on the local clock, the offer's buttons, the rewarded ad's events, the menu banner.
#include <optional>
#include <cstdint>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/clock.h"
#include "engine/platform/preference_store.h"
#include "game/audio/audio_manager.h"
#include "game/core/run_state.h"
#include "game/core/stored_number.h"
#include "game/services/menu_ad_manager.h"
#include "game/services/social_manager.h"
#include "game/ui/main_menu_manager.h"

namespace game {

namespace {

constexpr const char* kLastAdTimeKey = "LastAdTime";

void setShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.get()) o->setActive(shown);
}

engine::PreferenceStore* storeOf(const engine::Behaviour& behaviour) {
    engine::Engine* e = behaviour.engine();
    return e ? e->service<engine::PreferenceStore>() : nullptr;
}

void storeCurrentMinute(engine::PreferenceStore* store) {
    if (store) store->setString(kLastAdTimeKey, std::to_string(engine::Clock::application().minutesSinceEpoch()));
}

}  // namespace

void MainMenuManager::scheduleAd() {
    engine::PreferenceStore* store = storeOf(*this);
    const std::int64_t now = engine::Clock::application().minutesSinceEpoch();
    // A minute in the future (a clock set back, an edited store) would hold the offer back for
    // good: it counts as now, as do a value that is no minute count and none at all, and the
    // offer's wait starts again from now.
    const std::optional<double> stored =
        readStoredNumber(store, kLastAdTimeKey, 0.0, static_cast<double>(now), static_cast<double>(now));
    std::int64_t last = stored ? static_cast<std::int64_t>(*stored) : now;
    if (!stored) storeCurrentMinute(store);
    // In doubles: a stored count near the 64-bit limit must not overflow.
    const double minutes = static_cast<double>(last) + adIntervalInMinutes - static_cast<double>(now);
    startRoutine(requestAdAfter(static_cast<float>(std::max(minutes * 60.0, 0.3))));
}

engine::Routine MainMenuManager::requestAdAfter(float seconds) {
    co_await engine::gameSeconds(seconds);
    if (UIAnimator* offer = rewardAdBtnAnim.get()) offer->play(true);
}

void MainMenuManager::showRewardAd() {
    AudioManager::playClickOf(runStateOf(*this));
    setShown(adLoadingMenu, true);
    setShown(adFailedMenu, false);
    if (MenuAdManager* ads = runStateOf(*this).main<MenuAdManager>().get())
        ads->requestRewarded(*this, *this);
    else
        onAdFail();  // no ad placement in this scene: the request cannot even start
}

void MainMenuManager::cancelRewardAd() {
    AudioManager::playClickOf(runStateOf(*this));
    if (MenuAdManager* ads = runStateOf(*this).main<MenuAdManager>().get()) ads->showRewardedOnLoad = false;
    setShown(adLoadingMenu, false);
    setShown(adFailedMenu, false);
}

void MainMenuManager::onRewardEarn() {
    addGem(kReward);
    if (UIAnimator* offer = rewardAdBtnAnim.get()) offer->setPos(0.0f);
    storeCurrentMinute(storeOf(*this));
}

void MainMenuManager::onAdClose() {
    setShown(adLoadingMenu, false);
    setShown(adFailedMenu, false);
}

void MainMenuManager::onAdFail() {
    setShown(adLoadingMenu, false);
    setShown(adFailedMenu, true);
}

void MainMenuManager::openLeaderboard() { SocialManager::showLeaderboard(*engine()); }

void MainMenuManager::showMenuBanner() {
    if (MenuAdManager* ads = runStateOf(*this).main<MenuAdManager>().get()) ads->banner.show();
}

void MainMenuManager::hideMenuBanner() {
    if (MenuAdManager* ads = runStateOf(*this).main<MenuAdManager>().get()) ads->banner.hide();
}

void MainMenuManager::destroyMenuBanner() {
    if (MenuAdManager* ads = runStateOf(*this).main<MenuAdManager>().get()) ads->banner.destroy();
}

}  // namespace game
