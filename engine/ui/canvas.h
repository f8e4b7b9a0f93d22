#pragma once
// Canvas: the root of an interface on the screen. Its elements are laid out in a reference
// resolution (1280x720 by default) that is scaled to fit the real screen; after layout, world
// coordinates of its elements are screen pixels (origin lower-left, y up).
#include <tuple>

#include <glm/glm.hpp>

#include "engine/core/fields.h"
#include "engine/ui/canvas_scaling.h"

namespace engine {

class Canvas : public Behaviour {
public:
    glm::vec2 referenceResolution = kReferenceResolution;
    // 0 scales with the screen's width, 1 with its height; between blends the two.
    float matchWidthOrHeight = 0.5f;
    // Canvases with a higher order draw later (on top) and are hit first.
    int sortOrder = 0;
    // Scale by the smaller of the width and height factors instead of the blend, so that the
    // whole reference layout stays on every screen shape (a 4:3 window keeps the panels' margins).
    bool expand = false;

    static constexpr auto fields() {
        return std::tuple{field("referenceResolution", &Canvas::referenceResolution),
                          field("matchWidthOrHeight", &Canvas::matchWidthOrHeight),
                          field("sortOrder", &Canvas::sortOrder), field("expand", &Canvas::expand)};
    }

    // The scene's interface system keeps a list of its live canvases instead of searching the scene.
    void onEnable() override;
    void onDisable() override;

    // Screen pixels per canvas unit on a screen of that size.
    float scaleFactorFor(glm::vec2 screenSize) const {
        return expand ? canvasExpandFactor(screenSize, referenceResolution)
                      : canvasScaleFactor(screenSize, referenceResolution, matchWidthOrHeight);
    }
};

}  // namespace engine
