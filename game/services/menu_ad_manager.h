#pragma once
// MenuAdManager: the ad placement of the main menu — the menu banner at the bottom of the
// screen, and the rewarded video the player asks for, whose events go to the one who asked.
#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "game/core/run_state.h"
#include "game/services/ad_banner.h"
#include "game/services/rewarded_ad_watcher.h"

namespace engine::sdk {
class AdNetwork;
class RewardedAd;
}  // namespace engine::sdk

namespace game {

class MenuAdManager : public engine::Behaviour {
public:

    AdBanner banner;
    // The rewarded ad made last.
    std::shared_ptr<engine::sdk::RewardedAd> rewarded;
    // The player waits for the rewarded ad: show it as soon as it has loaded.
    bool showRewardedOnLoad = false;
    // `rewarded` was requested and has not been shown by its loaded event.
    bool rewardedAvailable = false;

    void requestBanner();
    void onBannerLoad();
    void showBanner() { banner.show(); }
    void hideBanner() { banner.hide(); }
    void onStartGame() { banner.destroy(); }
    // Shows a rewarded ad that loaded meanwhile, or requests a new one; its events go to
    // `watcher` while `owner` lives.
    void requestRewarded(engine::Component& owner, RewardedAdWatcher& watcher);
    void cancelRewarded() { showRewardedOnLoad = false; }
    void onRewardedLoad();
    void onEarnedReward();
    void onAdClosed();
    void onAdFailed();

    // Rewarded ads made so far (a shown one that was kept needs no new one).
    int rewardedRequests() const { return rewardedRequests_; }

    void onCreate() override;
    void onDestroy() override;

private:
    engine::sdk::AdNetwork* network() const;
    int rewardedRequests_ = 0;
    Offered<RewardedAdWatcher> watcher_;
};

}  // namespace game
