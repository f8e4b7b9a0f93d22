/*
 * Lays out the sign-in prompt and the leaderboard screen on canvases above the game and the ads.
 * Each builder stacks a dimmed backdrop, a panel and its contents, and returns the root for the
 * caller to track. The two close differently: the prompt's buttons only call answer and leave
 * removal to the caller, while the leaderboard's Close button destroys its own screen.
 */
#include "engine/sdk/services_views.h"

#include "engine/core/scene.h"
#include "engine/sdk/game_services.h"
#include "engine/sdk/overlay_ui.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"

namespace engine::sdk {

namespace {

const glm::vec4 kDim{0.0f, 0.0f, 0.0f, 0.7f};
const glm::vec4 kPanel{0.96f, 0.97f, 0.99f, 1.0f};
const glm::vec4 kInk{0.12f, 0.14f, 0.2f, 1.0f};
const glm::vec4 kMutedInk{0.38f, 0.42f, 0.5f, 1.0f};
const glm::vec4 kGreen{0.18f, 0.62f, 0.35f, 1.0f};
const glm::vec4 kGrey{0.55f, 0.58f, 0.64f, 1.0f};
// Eight is what the panel holds: the eighth row ends 582 below the top of the 620 high panel, and
// a ninth would end at 638.
constexpr int kRowsShown = 8;

}  // namespace

GameObject& buildSignInPrompt(Scene& scene, const GameServicesSettings& settings, const std::string& body,
                             std::function<void(bool)> answer) {
    GameObject& root = overlayCanvas(scene, "SignInPrompt", kServicesCanvasOrder);
    GameObject& backdrop = overlayBox(root, "Backdrop", Placement::fill(), kDim, ImageShape::Rectangle);
    GameObject& panel = overlayBox(backdrop, "Panel", Placement::at({0.5f, 0.5f}, {0.0f, 0.0f}, {700.0f, 340.0f}), kPanel);
    overlayLabel(panel, "Title", settings.promptTitle, Placement::at({0.5f, 1.0f}, {0.0f, -70.0f}, {640.0f, 60.0f}), 40.0f,
                 kInk);
    overlayLabel(panel, "Body", body, Placement::at({0.5f, 0.5f}, {0.0f, 10.0f}, {640.0f, 80.0f}), 28.0f,
                 kMutedInk);
    // Both buttons are 240 wide with centres 150 to either side, so they end 30 from the middle
    // and leave a gap of 60. Each keeps its own copy of answer.
    overlayButton(panel, "Decline", settings.promptDecline, Placement::at({0.5f, 0.0f}, {-150.0f, 70.0f}, {240.0f, 72.0f}),
                  kGrey, [answer] { answer(false); });
    overlayButton(panel, "Accept", settings.promptAccept, Placement::at({0.5f, 0.0f}, {150.0f, 70.0f}, {240.0f, 72.0f}),
                  kGreen, [answer] { answer(true); });
    return root;
}

GameObject& buildLeaderboardScreen(Scene& scene, const std::string& title,
                                   const std::vector<std::pair<std::string, std::string>>& rows) {
    GameObject& root = overlayCanvas(scene, "LeaderboardScreen", kServicesCanvasOrder);
    GameObject& backdrop = overlayBox(root, "Backdrop", Placement::fill(), kDim, ImageShape::Rectangle);
    GameObject& panel = overlayBox(backdrop, "Panel", Placement::at({0.5f, 0.5f}, {0.0f, 0.0f}, {820.0f, 620.0f}), kPanel);
    // The title keeps to the middle and the close button to the corner, with room between them.
    overlayLabel(panel, "Title", title, Placement::at({0.5f, 1.0f}, {0.0f, -44.0f}, {440.0f, 60.0f}), 44.0f, kInk);
    // The button keeps a Ref, not a plain reference, so a click after the screen has gone finds
    // null. GameServices holds a Ref as well, and its back() then finds no screen to close.
    Ref<GameObject> self(root);
    // In the 820 wide panel the title spans 190 to 630 and this button 652 to 792, which leaves 22
    // between them.
    overlayButton(panel, "Close", "Close", Placement::at({1.0f, 1.0f}, {-28.0f, -28.0f}, {140.0f, 60.0f}), kGrey, [self] {
        if (GameObject* screen = self.get()) screen->destroy();
    });
    if (rows.empty())
        overlayLabel(panel, "Empty", "No scores yet", Placement::at({0.5f, 0.5f}, {0.0f, 0.0f}, {600.0f, 60.0f}), 32.0f,
                     kMutedInk);
    const int shown = std::min(static_cast<int>(rows.size()), kRowsShown);
    for (int i = 0; i < shown; ++i) {
        // y is the row's top edge, as the anchor is also the pivot: rows start at -140, -196 and
        // so on down to -532, each 50 high with 6 between them.
        const float y = -140.0f - 56.0f * static_cast<float>(i);
        GameObject& row = overlayBox(panel, "Row" + std::to_string(i + 1),
                                     Placement::at({0.5f, 1.0f}, {0.0f, y}, {720.0f, 50.0f}),
                                     i % 2 ? kPanel : glm::vec4(0.9f, 0.92f, 0.96f, 1.0f), ImageShape::Rectangle);
        UiText& rank = overlayLabel(row, "Rank", std::to_string(i + 1) + ".",
                                    Placement::at({0.0f, 0.5f}, {30.0f, 0.0f}, {80.0f, 50.0f}), 28.0f, kMutedInk);
        rank.alignment = TextAnchor::MiddleLeft;
        UiText& value = overlayLabel(row, "Value", rows[static_cast<std::size_t>(i)].first,
                                     Placement::at({0.0f, 0.5f}, {130.0f, 0.0f}, {300.0f, 50.0f}), 30.0f, kInk);
        value.alignment = TextAnchor::MiddleLeft;
        UiText& date = overlayLabel(row, "Date", rows[static_cast<std::size_t>(i)].second,
                                    Placement::at({1.0f, 0.5f}, {-30.0f, 0.0f}, {320.0f, 50.0f}), 26.0f, kMutedInk);
        date.alignment = TextAnchor::MiddleRight;
    }
    return root;
}

}  // namespace engine::sdk
