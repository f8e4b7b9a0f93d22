/*
 * Builds the banner strip and the full-screen ad card as overlay canvases, and runs the card while
 * it is up. buildAdCard lays out the card, then adds a HouseAdCard with the times and references
 * it needs. Each frame that component checks the ad, refreshes the count-down and the close
 * button, then adds the frame's real time. The card holds its ad only weakly, so it does not keep
 * the ad alive.
 */
#include "engine/sdk/house_ad_views.h"

#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/sdk/overlay_ui.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"

namespace engine::sdk {

namespace {

// The standard banner's 320x50 proportions, as large as a landscape phone shows it on a
// 1280x720 canvas.
constexpr glm::vec2 kBannerSize{512.0f, 80.0f};
const glm::vec4 kBannerColour{0.13f, 0.15f, 0.22f, 0.96f};
const glm::vec4 kAccent{1.0f, 0.72f, 0.18f, 1.0f};
const glm::vec4 kDim{0.02f, 0.03f, 0.06f, 0.88f};
const glm::vec4 kCardColour{0.16f, 0.19f, 0.29f, 1.0f};
const glm::vec4 kCloseColour{0.85f, 0.28f, 0.3f, 1.0f};
const glm::vec4 kMuted{0.78f, 0.82f, 0.9f, 1.0f};
constexpr float kRingWidth = 6.0f;

// Rounds up, so 0.2 seconds left still reads 1 and 0 appears only when the time is over.
int secondsLeft(double total, double elapsed) { return static_cast<int>(std::ceil(std::max(0.0, total - elapsed))); }

}  // namespace

GameObject& buildBannerStrip(Scene& scene, AdPosition position, const std::string& text) {
    GameObject& root = overlayCanvas(scene, "AdBanner", kBannerCanvasOrder);
    const bool top = position == AdPosition::Top;
    // Placement::at uses the anchor as the pivot too, so the strip's own top or bottom edge lies
    // on the matching screen edge.
    const glm::vec2 anchor(0.5f, top ? 1.0f : 0.0f);
    GameObject& strip = overlayBox(root, "Strip", Placement::at(anchor, {0.0f, 0.0f}, kBannerSize), kBannerColour,
                                   ImageShape::Rectangle);
    GameObject& tag = overlayBox(strip, "Tag", Placement::at({0.0f, 1.0f}, {0.0f, 0.0f}, {48.0f, 26.0f}), kAccent,
                                 ImageShape::Rectangle);
    overlayLabel(tag, "Text", "Ad", Placement::fill(), 18.0f, kBannerColour);
    // The label stretches with the strip, less its margins: 422 by 68 in the 512 by 80 strip, from
    // x 65 to 487, clear of the 48 wide tag.
    overlayLabel(strip, "Text", text, {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {20.0f, 0.0f}, {-90.0f, -12.0f}},
                 24.0f);
    return root;
}

GameObject& buildAdCard(Scene& scene, std::shared_ptr<FullScreenAd> ad, bool rewarded, const HouseAdTexts& texts,
                        const AdProfile& profile) {
    GameObject& root = overlayCanvas(scene, rewarded ? "AdRewarded" : "AdInterstitial", kAdCardCanvasOrder);
    // The dimmed backdrop takes every press: the game under the card cannot be touched.
    GameObject& backdrop = overlayBox(root, "Backdrop", Placement::fill(), kDim, ImageShape::Rectangle);
    GameObject& card = overlayBox(backdrop, "Card", Placement::at({0.5f, 0.5f}, {0.0f, 0.0f}, {760.0f, 440.0f}),
                                  kCardColour);
    overlayBox(card, "Stripe", {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {0.0f, 14.0f}}, kAccent,
               ImageShape::Rectangle);
    overlayLabel(card, "Title", rewarded ? texts.rewardedTitle : texts.interstitialTitle,
                 Placement::at({0.5f, 1.0f}, {0.0f, -90.0f}, {680.0f, 70.0f}), 54.0f, kAccent);
    overlayLabel(card, "Body", rewarded ? texts.rewardedBody : texts.interstitialBody,
                 Placement::at({0.5f, 0.5f}, {0.0f, 10.0f}, {660.0f, 120.0f}), 32.0f);
    UiText& status = overlayLabel(card, "Status", "", Placement::at({0.5f, 0.0f}, {0.0f, 60.0f}, {500.0f, 50.0f}),
                                  28.0f, kMuted);
    std::weak_ptr<FullScreenAd> weak = ad;
    // The close button holds the focus (Enter, Space and the pad's A press it): a ring says so.
    const Placement closePlace = Placement::at({1.0f, 1.0f}, {-20.0f, -36.0f}, {150.0f, 64.0f});
    // Moving the ring's corner out by 6 and adding 12 to its size leaves 6 units on every side:
    // 162 by 76 around the 150 by 64 button.
    GameObject& ring = overlayBox(card, "CloseFocus",
                                  Placement::at({1.0f, 1.0f}, closePlace.position + glm::vec2(kRingWidth),
                                                closePlace.size + glm::vec2(2.0f * kRingWidth)),
                                  kAccent);
    Button& close = overlayButton(card, "Close", "Close", closePlace,
                                  kCloseColour, [weak] {
                                      if (auto shown = weak.lock()) shown->closeCard();
                                  });
    auto& runner = root.addComponent<HouseAdCard>();
    runner.ad = weak;
    runner.rewarded = rewarded;
    // A delay of 0 makes a rewarded card closable from its first frame, before the reward is
    // earned.
    runner.closeDelay = rewarded ? 0.0 : profile.interstitialCloseDelay;
    runner.rewardSeconds = profile.rewardedSeconds;
    runner.status = &status;
    runner.closeButton = &close.gameObject();
    runner.closeFocus = &ring;
    // Run once by hand so that the text is filled and a delayed close button hidden before the
    // card is handed back. The ad must already be in Showing, or this call returns without a
    // refresh.
    runner.onFrame();
    return root;
}

// An ad that is alive but not Showing leaves the card and its clock as they are; only a released
// ad makes the card destroy itself.
void HouseAdCard::onFrame() {
    auto shown = ad.lock();
    if (!shown || shown->state() != AdState::Showing) {
        // The game let go of the ad: nothing can close the card any more but itself.
        if (!shown) gameObject().destroy();
        return;
    }
    refresh();
    elapsed_ += engine() ? engine()->time().unscaledDeltaTime() : 0.0f;
}

void HouseAdCard::refresh() {
    auto shown = ad.lock();
    const bool open = closable();
    for (GameObject* shownWithClose : {closeButton.get(), closeFocus.get()})
        if (shownWithClose && shownWithClose->activeSelf() != open) shownWithClose->setActive(open);
    UiText* label = status.get();
    if (!label) return;
    if (rewarded) {
        // rewardGranted() decides the text, not this clock, so the label can read 0 s until the ad
        // reports the reward.
        const auto* video = dynamic_cast<const RewardedAd*>(shown.get());
        label->setText(video && video->rewardGranted() ? "Reward earned"
                                                       : "Reward in " + std::to_string(secondsLeft(rewardSeconds, elapsed_)) + " s");
    } else {
        label->setText(open ? "" : "Close in " + std::to_string(secondsLeft(closeDelay, elapsed_)));
    }
}

// When the card destroyed itself because its ad was released, the lock fails and there is nothing
// to close.
void HouseAdCard::onDestroy() {
    // A card that goes with its scene counts as closed by the player.
    if (auto shown = ad.lock()) shown->closeCard();
}

}  // namespace engine::sdk
