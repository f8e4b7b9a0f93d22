#pragma once
// GameAdManager: the game scene's ad placement. Until the ad network arrives it is a stand-in:
// the banner only remembers whether it should show, and no interstitial is ever due.
#include <tuple>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"

namespace game {

// The game-scene banner as the menus see it: shown, hidden or destroyed.
struct BannerView {
    bool visible = false;
    bool destroyed = false;

    void Show() { visible = !destroyed; }
    void Hide() { visible = false; }
    void Destroy() { visible = false; destroyed = true; }
};

class GameAdManager : public engine::Behaviour {
public:
    // The live instance.
    static inline engine::Ref<GameAdManager> Main;
    // Game overs since the last interstitial, across game scenes.
    static inline int GameOverCount = 0;
    // Real time since start from which the interstitial interval is measured.
    static inline float lastAdTime = -1.0f;

    // Game overs and seconds of real time needed between two interstitials.
    int InterstitialAd_GameInterval = 5;
    int InterstitialAd_TimeInterval = 30;
    // The game-scene banner the menus show and hide.
    BannerView banner;

    static constexpr auto fields() {
        using engine::field;
        return std::tuple{field("InterstitialAd_GameInterval", &GameAdManager::InterstitialAd_GameInterval),
                          field("InterstitialAd_TimeInterval", &GameAdManager::InterstitialAd_TimeInterval)};
    }

    // True when an interstitial is shown (the menu then opens when it closes); never, for now.
    bool ShowGameOverAd();

    void onCreate() override;
};

}  // namespace game
