#pragma once
// Small builders for the stand-ins' own screens (house ads, the sign-in prompt, the leaderboard):
// a canvas of their own over the loaded scene's interface, boxes, labels and buttons.
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/ui/ui_image.h"

namespace engine {
class Button;
class Scene;
class UiText;
}  // namespace engine

namespace engine::sdk {

// Drawing order of the stand-ins' canvases: ads above the game's interface, the game-services
// dialogs above the ads.
constexpr int kBannerCanvasOrder = 900;
constexpr int kAdCardCanvasOrder = 1000;
constexpr int kServicesCanvasOrder = 1100;

// Where an element sits in its parent: anchors, pivot, offset and size in canvas units.
struct Placement {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{100.0f};

    // Stretched over the whole parent.
    static Placement fill() { return {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f}}; }
    // A fixed size at an anchor point of the parent.
    static Placement at(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
        return {anchor, anchor, anchor, position, size};
    }
};

// A root object with a canvas of its own, drawn and hit in `order` among the scene's canvases.
GameObject& overlayCanvas(Scene& scene, const std::string& name, int order);
// A coloured shape; it takes presses, so what lies under it gets none.
GameObject& overlayBox(GameObject& parent, const std::string& name, const Placement& placement, glm::vec4 colour,
                       ImageShape shape = ImageShape::RoundedRect);
// A label.
UiText& overlayLabel(GameObject& parent, const std::string& name, const std::string& text, const Placement& placement,
                     float fontSize, glm::vec4 colour = glm::vec4(1.0f));
// A button with a label; `onClick` runs on every click.
Button& overlayButton(GameObject& parent, const std::string& name, const std::string& text, const Placement& placement,
                      glm::vec4 colour, std::function<void()> onClick);

}  // namespace engine::sdk
