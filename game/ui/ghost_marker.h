#pragma once
// GhostMarker: a small pointer at the screen's edge while the ghost of the best run is ahead of
// the ball and off screen, turned towards it, with how many metres ahead it is. Hidden while the
// ghost is on screen, level with the ball or behind it, and when there is no ghost.
#include <optional>
#include <string>
#include <tuple>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/ui_text.h"

namespace game {

class GhostMarker : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> pointer;   // shown while the ghost is ahead off screen
    engine::Ref<engine::RectTransform> arrow;  // drawn pointing right, turned towards the ghost
    engine::Ref<engine::UiText> distanceText;  // "24 m"
    float margin = 64.0f;                      // canvas units from the screen's edge to the pointer's centre

    static constexpr auto fields() {
        using engine::field;
        using M = GhostMarker;
        return std::tuple{field("pointer", &M::pointer), field("arrow", &M::arrow),
                          field("distanceText", &M::distanceText), field("margin", &M::margin)};
    }

    // Where the pointer goes for a point at `screen` (pixels from the top left, and its distance
    // along the view: negative behind the camera) on a screen of `size`: nothing when the point
    // is on screen, else the place on the edge inset by `inset` pixels (lower left origin, y up)
    // and the angle in degrees, anticlockwise from pointing right.
    struct Placement {
        glm::vec2 position{0.0f};
        float angle = 0.0f;
    };
    static std::optional<Placement> placeFor(const glm::vec3& screen, glm::vec2 size, float inset, float farClip);

    void onFrame() override;

private:
    // Where the pointer goes this frame, or nothing.
    std::optional<Placement> placement(float& metresAhead) const;

    int shownMetres_ = -1;
};

}  // namespace game
