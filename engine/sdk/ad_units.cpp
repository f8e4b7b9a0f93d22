#include "engine/sdk/ad_units.h"

#include "engine/core/game_object.h"
#include "engine/sdk/ad_network.h"

namespace engine::sdk {

void AdUnit::load(const AdRequest&) {
    if (state_ == AdState::Destroyed || onScreen()) return;
    state_ = AdState::Loading;
    network_.requestLoad(*this, ++request_);
}

void AdUnit::answerLoad(std::uint64_t request, bool filled, const std::string& error) {
    if (request != request_ || state_ != AdState::Loading) return;
    if (filled) {
        state_ = AdState::Loaded;
        onLoaded.invoke();
    } else {
        state_ = AdState::FailedToLoad;
        onFailedToLoad.invoke(AdError{error});
    }
}

bool FullScreenAd::onScreen() const { return state_ == AdState::Showing && card_; }

void BannerView::destroy() {
    state_ = AdState::Destroyed;
    shown_ = false;
}

void FullScreenAd::show() {
    if (state_ != AdState::Loaded) {
        // Answered like any other failure to show: from the network, on a later frame.
        network_.requestShow(*this, false);
        return;
    }
    state_ = AdState::Showing;
    closeRequested_ = false;
    network_.requestShow(*this, true);
}

void FullScreenAd::answerShow(bool shown, const std::string& error) {
    if (!shown) {
        // A loaded ad that failed to show is used up; one that was never loaded keeps its state.
        if (state_ == AdState::Showing) state_ = AdState::Closed;
        onFailedToShow.invoke(AdError{error});
        return;
    }
    if (state_ != AdState::Showing) return;
    network_.openCard(*this);
    opened();
    onOpening.invoke();
}

void FullScreenAd::closeCard() {
    if (state_ != AdState::Showing || closeRequested_) return;
    closeRequested_ = true;
    network_.requestClose(*this);
}

void FullScreenAd::answerClose() {
    if (state_ != AdState::Showing) return;
    state_ = AdState::Closed;
    if (GameObject* card = card_.get()) card->destroy();
    card_ = {};
    onClosed.invoke();
}

void RewardedAd::opened() { network_.requestPlayedToEnd(*this); }

void RewardedAd::answerPlayedToEnd() {
    // Closed before the end: no reward. The card only ever grants once.
    if (state_ != AdState::Showing || closeRequested() || granted_) return;
    granted_ = true;
    onUserEarnedReward.invoke(Reward{"reward", 1.0});
}

}  // namespace engine::sdk
