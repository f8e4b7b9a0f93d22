#pragma once
// GameAdManager: the ad placement of a game scene — the game banner at the top of the screen,
// shown with the pause and game-over panels, and the interstitial between a game over and the
// game-over panel, at most every few game overs and not too soon after the last one.
#include <cstdint>
#include <memory>
#include <tuple>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "game/services/ad_banner.h"

namespace engine::sdk {
class AdNetwork;
class InterstitialAd;
}  // namespace engine::sdk

namespace game {

class GameAdManager : public engine::Behaviour {
public:
    // Seconds of real time a shown interstitial may take to appear, and to be closed once it has
    // appeared, before the game-over panel opens without it.
    static constexpr double kAppearTimeout = 5.0;
    static constexpr double kCloseTimeout = 120.0;


    // Game overs and seconds of real time needed between two interstitials.
    int interstitialGameInterval = 5;
    int interstitialTimeInterval = 30;
    // The game-scene banner the menus show and hide.
    AdBanner banner;
    std::shared_ptr<engine::sdk::InterstitialAd> interstitial;

    static constexpr auto fields() {
        using engine::field;
        return std::tuple{field("InterstitialAd_GameInterval", &GameAdManager::interstitialGameInterval),
                          field("InterstitialAd_TimeInterval", &GameAdManager::interstitialTimeInterval)};
    }

    // Creates and loads the game banner.
    void requestBanner();
    // Creates and loads the interstitial and restarts the time interval.
    void requestInterstitial();
    // At game over: shows the interstitial when due; true when shown (the game-over panel then
    // opens when it closes).
    bool showGameOverAd();
    // The interstitial closed: the next one loads, the interval restarts, the panel opens.
    void onInterstitialClosed();
    void showBanner() { banner.show(); }
    void hideBanner() { banner.hide(); }
    void onExitGame() { banner.destroy(); }

    void onCreate() override;
    void onDestroy() override;

private:
    engine::sdk::AdNetwork* network() const;
    float realTime() const;
    // Opens the game-over panel that a shown interstitial held back, once per shown ad.
    void openHeldBackPanel();
    // Opens the panel when the shown ad does not appear, or is never closed, in time.
    engine::Routine watchShownAd(std::uint64_t show);

    bool panelHeldBack_ = false;
    bool adAppeared_ = false;
    std::uint64_t shows_ = 0;
};

}  // namespace game
