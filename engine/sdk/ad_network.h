#pragma once
// AdNetwork: the stand-in for an ad network SDK, an engine service. It makes banners,
// interstitials and rewarded ads, answers their requests after the profile's load time with
// the profile's fill and failure rates, and shows house ads over the loaded scene. Requests are
// decided on the network's own thread; every event reaches the game on the main thread, in
// order, once each, during update().
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/platform/random.h"
#include "engine/sdk/ad_settings.h"
#include "engine/sdk/ad_units.h"
#include "engine/sdk/sdk_runtime.h"

namespace engine {
class Engine;
}

namespace engine::sdk {

class AdNetwork {
public:
    // A network behaving as the named profile of `settings` (std::invalid_argument when there
    // is none); `seed` fixes its random draws.
    AdNetwork(AdSettings settings, const std::string& profileName, std::uint32_t seed);
    ~AdNetwork();
    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;

    // Initialisation with the game's application identifier (requests are answered without it).
    void initialize(const std::string& applicationId);
    const std::string& applicationId() const { return applicationId_; }

    std::shared_ptr<BannerView> createBanner(std::string unitId, AdPosition position);
    std::shared_ptr<InterstitialAd> createInterstitial(std::string unitId);
    std::shared_ptr<RewardedAd> createRewarded(std::string unitId);

    // Main thread, once a frame: the network's clock follows the engine's real time, answers
    // due by now are delivered, and the house ads are put into (or taken off) the loaded scene.
    void update(Engine& engine);

    // The back key: closes the card on the screen once it can be closed (a card still counting
    // down keeps it); false when no card is shown.
    bool back();
    // A full-screen card is on the screen: its close button holds the focus, so Enter, Space and
    // the pad's A press it (as back() does) and the arrows have nothing else to move to.
    bool cardShown() const { return topCard() != nullptr; }

    const std::string& profileName() const { return profileName_; }
    const AdProfile& profile() const { return profile_; }
    const HouseAdTexts& houseAds() const { return settings_.houseAds; }
    SdkRuntime& runtime() { return runtime_; }

private:
    // The card drawn on top, or nullptr.
    FullScreenAd* topCard() const;
    friend class AdUnit;
    friend class BannerView;
    friend class FullScreenAd;
    friend class RewardedAd;

    // Asks the network's thread; the answers come back through the units' answer* calls.
    void requestLoad(AdUnit& unit, std::uint64_t request);
    // `loaded`: false for an ad that was not ready, which always fails to show.
    void requestShow(FullScreenAd& ad, bool loaded);
    void requestClose(FullScreenAd& ad);
    void requestPlayedToEnd(RewardedAd& ad);
    // Puts the card of a shown ad into the loaded scene.
    void openCard(FullScreenAd& ad);
    void syncBanners();

    struct BannerStrip {
        std::weak_ptr<BannerView> banner;
        Ref<GameObject> strip;  // the strip drawn in the loaded scene while the banner is visible
    };

    AdSettings settings_;
    std::string profileName_;
    AdProfile profile_;
    std::string applicationId_;
    Random random_;  // drawn on the network's thread only
    Engine* engine_ = nullptr;
    std::vector<BannerStrip> banners_;
    std::vector<std::weak_ptr<FullScreenAd>> cards_;  // ads whose card was opened, newest last
    SdkRuntime runtime_;  // last: its thread stops before the rest goes
};

}  // namespace engine::sdk
