#pragma once
// The house ads the stand-in network draws over the loaded scene: the banner strip, and the
// full-screen card of an interstitial (closable after a short count-down) or of a rewarded
// video (counting down to its reward, closable at any time).
#include <memory>

#include "engine/core/behaviour.h"
#include "engine/sdk/ad_settings.h"
#include "engine/sdk/ad_units.h"

namespace engine {
class Scene;
class UiText;
}  // namespace engine

namespace engine::sdk {

// The strip of a visible banner.
GameObject& buildBannerStrip(Scene& scene, AdPosition position, const std::string& text);
// The card of a shown interstitial or rewarded ad.
GameObject& buildAdCard(Scene& scene, std::shared_ptr<FullScreenAd> ad, bool rewarded, const HouseAdTexts& texts,
                        const AdProfile& profile);

// Runs a card on real time (ads play on while the game is paused): its count-down, its close
// button, and the close when the card goes with its scene.
class HouseAdCard : public Behaviour {
public:
    std::weak_ptr<FullScreenAd> ad;
    bool rewarded = false;
    double closeDelay = 0.0;     // seconds until the close button appears
    double rewardSeconds = 0.0;  // seconds of video before the reward
    Ref<UiText> status;
    Ref<GameObject> closeButton;
    Ref<GameObject> closeFocus;  // the focus ring around the close button

    // The close button is shown (the count-down is over).
    bool closable() const { return elapsed_ >= closeDelay; }

    void onFrame() override;
    void onDestroy() override;

private:
    void refresh();
    double elapsed_ = 0.0;
};

}  // namespace engine::sdk
