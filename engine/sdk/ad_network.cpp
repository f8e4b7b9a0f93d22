/*
 * Plays the part of an ad service: each request is scheduled on the runtime, decided there by
 * random draws against the profile's rates, and its answer posted back to the main thread. Answers
 * reach the ad through a weak pointer, so one that the game has dropped meanwhile gets none. The
 * per-frame update delivers them and then matches the banner strips in the scene to the banners'
 * state.
 */
#include "engine/sdk/ad_network.h"

#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/sdk/house_ad_views.h"

namespace engine::sdk {

namespace {

template <class Unit>
std::weak_ptr<Unit> weakOf(Unit& unit) {
    // Needs a unit already owned by a shared_ptr, as the create functions make them; otherwise
    // shared_from_this throws.
    return std::static_pointer_cast<Unit>(unit.shared_from_this());
}

}  // namespace

AdNetwork::AdNetwork(AdSettings settings, const std::string& profileName, std::uint32_t seed)
    : settings_(std::move(settings)), profileName_(profileName), random_(seed) {
    const AdProfile* profile = settings_.profile(profileName);
    if (!profile)
        throw std::invalid_argument("no ad profile '" + profileName + "' (there are: " + settings_.profileNames() + ")");
    profile_ = *profile;
}

AdNetwork::~AdNetwork() = default;

void AdNetwork::initialize(const std::string& applicationId) { applicationId_ = applicationId; }

std::shared_ptr<BannerView> AdNetwork::createBanner(std::string unitId, AdPosition position) {
    std::shared_ptr<BannerView> banner(new BannerView(*this, std::move(unitId), position));
    banners_.push_back({banner, {}});
    return banner;
}

std::shared_ptr<InterstitialAd> AdNetwork::createInterstitial(std::string unitId) {
    return std::shared_ptr<InterstitialAd>(new InterstitialAd(*this, std::move(unitId)));
}

std::shared_ptr<RewardedAd> AdNetwork::createRewarded(std::string unitId) {
    return std::shared_ptr<RewardedAd>(new RewardedAd(*this, std::move(unitId)));
}

void AdNetwork::requestLoad(AdUnit& unit, std::uint64_t request) {
    std::weak_ptr<AdUnit> weak = weakOf(unit);
    runtime_.schedule(runtime_.now() + profile_.loadSeconds, [this, weak, request] {
        // On the network's thread: the request fails on the way, finds no ad, or is filled.
        std::string error;
        // With a fail rate of 0.2 and a fill rate of 0.5, a first draw of 0.1 is a network error;
        // after 0.7, a second draw of 0.3 fills and 0.8 does not. The test for a rate of 0 is
        // separate because a draw of exactly 0 is not above it.
        if (random_.value() < profile_.loadFailRate) error = "network error";
        else if (profile_.fillRate <= 0.0 || random_.value() > profile_.fillRate) error = "no fill";
        runtime_.toMainThread([weak, request, error] {
            if (auto unit = weak.lock()) unit->answerLoad(request, error.empty(), error);
        });
    });
}

void AdNetwork::requestShow(FullScreenAd& ad, bool loaded) {
    std::weak_ptr<AdUnit> weak = weakOf<AdUnit>(ad);
    runtime_.scheduleNow([this, weak, loaded] {
        std::string error = loaded ? "" : "the ad is not ready";
        if (loaded) {
            // One draw is split into bands: with a lost rate of 0.1 and a fail rate of 0.2, 0.05
            // is lost, 0.25 fails and 0.6 shows. A lost ad stays in Showing without a card, which
            // still lets load() start over.
            const double draw = random_.value();
            if (draw < profile_.lostShowRate) return;  // the ad never appears and says nothing
            if (draw < profile_.lostShowRate + profile_.showFailRate) error = "the ad could not be shown";
        }
        runtime_.toMainThread([weak, error] {
            if (auto unit = weak.lock()) static_cast<FullScreenAd&>(*unit).answerShow(error.empty(), error);
        });
    });
}

void AdNetwork::requestClose(FullScreenAd& ad) {
    std::weak_ptr<AdUnit> weak = weakOf<AdUnit>(ad);
    runtime_.scheduleNow([this, weak] {
        runtime_.toMainThread([weak] {
            if (auto unit = weak.lock()) static_cast<FullScreenAd&>(*unit).answerClose();
        });
    });
}

void AdNetwork::requestPlayedToEnd(RewardedAd& ad) {
    std::weak_ptr<AdUnit> weak = weakOf<AdUnit>(ad);
    // The time counts from the card's opening; the ad itself decides on the answer whether it is
    // still owed a reward.
    runtime_.schedule(runtime_.now() + profile_.rewardedSeconds, [this, weak] {
        runtime_.toMainThread([weak] {
            if (auto unit = weak.lock()) static_cast<RewardedAd&>(*unit).answerPlayedToEnd();
        });
    });
}

void AdNetwork::openCard(FullScreenAd& ad) {
    if (!engine_) return;
    const bool rewarded = dynamic_cast<RewardedAd*>(&ad) != nullptr;
    auto shown = std::static_pointer_cast<FullScreenAd>(ad.shared_from_this());
    ad.card_ = &buildAdCard(engine_->scene(), shown, rewarded, settings_.houseAds, profile_);
    std::erase_if(cards_, [](const std::weak_ptr<FullScreenAd>& a) { return a.expired(); });
    cards_.push_back(shown);
}

FullScreenAd* AdNetwork::topCard() const {
    for (auto it = cards_.rbegin(); it != cards_.rend(); ++it) {
        auto ad = it->lock();
        // Closed ads stay listed while the game holds them, so the state and the card are both
        // checked.
        if (ad && ad->card_ && ad->state() == AdState::Showing) return ad.get();
    }
    return nullptr;
}

bool AdNetwork::back() {
    FullScreenAd* ad = topCard();
    if (!ad) return false;
    // A card still counting down stays open, yet the key counts as used.
    if (const HouseAdCard* runner = ad->card_->getComponent<HouseAdCard>(); runner && runner->closable()) ad->closeCard();
    return true;
}

void AdNetwork::syncBanners() {
    for (BannerStrip& entry : banners_) {
        auto banner = entry.banner.lock();
        GameObject* strip = entry.strip.get();
        // A strip left behind in a scene that is gone is rebuilt in the loaded one.
        if (strip && strip->scene() != &engine_->scene()) strip = nullptr;
        const bool visible = banner && banner->isVisible();
        if (visible && !strip) {
            entry.strip = &buildBannerStrip(engine_->scene(), banner->position(), settings_.houseAds.banner);
        } else if (!visible && strip) {
            strip->destroy();
            entry.strip = {};
        }
    }
    // An entry outlives its banner until the strip is off the scene, or nothing would be left to
    // remove it.
    std::erase_if(banners_, [](const BannerStrip& e) { return e.banner.expired() && !e.strip; });
}

void AdNetwork::update(Engine& engine) {
    // Set before answers are delivered, because one of them may open a card in the scene. Banners
    // follow last, so one loaded in this update gets its strip in the same frame.
    engine_ = &engine;
    runtime_.update(engine.time().realtimeSinceStartup());
    syncBanners();
}

}  // namespace engine::sdk
