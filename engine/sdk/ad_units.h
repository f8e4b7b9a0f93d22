#pragma once
// The ads of the stand-in network as the game holds them: a banner view, an interstitial and a
// rewarded ad, made by AdNetwork. Their state belongs to the main thread; their events are
// decided on the network's thread and raised on the main thread during AdNetwork::update.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/ref.h"
#include "engine/ui/ui_event.h"

namespace engine {
class GameObject;
}

namespace engine::sdk {

class AdNetwork;
class HouseAdCard;

// Options of an ad request; the game sends none.
struct AdRequest {};

struct AdError {
    std::string message;
};

struct Reward {
    std::string type;
    double amount = 0.0;
};

enum class AdPosition { Top, Bottom };

enum class AdState { Idle, Loading, Loaded, FailedToLoad, Showing, Closed, Destroyed };

// What all ads share: an ad unit identifier and the load cycle.
class AdUnit : public std::enable_shared_from_this<AdUnit> {
public:
    virtual ~AdUnit() = default;
    AdUnit(const AdUnit&) = delete;
    AdUnit& operator=(const AdUnit&) = delete;

    UiEvent<> onLoaded;
    UiEvent<AdError> onFailedToLoad;

    // Asks the network for an ad; a new request replaces one still on its way. A loaded ad
    // that has been shown, or a destroyed one, needs no request: shown ads are used up.
    void load(const AdRequest& request);
    bool isLoaded() const { return state_ == AdState::Loaded; }
    AdState state() const { return state_; }
    const std::string& unitId() const { return unitId_; }

protected:
    AdUnit(AdNetwork& network, std::string unitId) : network_(network), unitId_(std::move(unitId)) {}
    // A card of this ad is on the screen (a new request waits until it is closed).
    virtual bool onScreen() const { return false; }

    AdNetwork& network_;
    AdState state_ = AdState::Idle;

private:
    friend class AdNetwork;
    void answerLoad(std::uint64_t request, bool filled, const std::string& error);

    std::string unitId_;
    std::uint64_t request_ = 0;  // answers to older requests are dropped
};

// A house-ad strip at the top or bottom of the screen. Loaded banners show unless hidden.
class BannerView : public AdUnit {
public:
    void show() { shown_ = true; }
    void hide() { shown_ = false; }
    // Takes the banner off the screen for good.
    void destroy();
    AdPosition position() const { return position_; }
    // On the screen now: loaded, shown and not destroyed.
    bool isVisible() const { return state_ == AdState::Loaded && shown_; }

private:
    friend class AdNetwork;
    BannerView(AdNetwork& network, std::string unitId, AdPosition position)
        : AdUnit(network, std::move(unitId)), position_(position) {}

    AdPosition position_;
    bool shown_ = true;
};

// A full-screen house card: shown once per load, closed by the player.
class FullScreenAd : public AdUnit {
public:
    UiEvent<> onOpening;
    UiEvent<> onClosed;
    UiEvent<AdError> onFailedToShow;

    // Shows a loaded ad; an ad that is not loaded fails to show.
    void show();
    // The player closed the card (or it went with its scene).
    void closeCard();

protected:
    using AdUnit::AdUnit;
    // Called on the main thread once the card is on the screen.
    virtual void opened() {}
    bool closeRequested() const { return closeRequested_; }
    bool onScreen() const override;

private:
    friend class AdNetwork;
    void answerShow(bool shown, const std::string& error);
    void answerClose();

    Ref<GameObject> card_;        // the card in the loaded scene while shown
    bool closeRequested_ = false;  // the player closed it; its answer is on the way
};

class InterstitialAd : public FullScreenAd {
private:
    friend class AdNetwork;
    using FullScreenAd::FullScreenAd;
};

// A video card that grants its reward after playing to the end; closing it earlier grants nothing.
class RewardedAd : public FullScreenAd {
public:
    UiEvent<Reward> onUserEarnedReward;
    bool rewardGranted() const { return granted_; }

private:
    friend class AdNetwork;
    using FullScreenAd::FullScreenAd;
    void opened() override;
    void answerPlayedToEnd();

    bool granted_ = false;
};

}  // namespace engine::sdk
