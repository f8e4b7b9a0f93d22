#pragma once
// Layout maths of interface elements: an element's rect from its parent's rect and its anchors,
// and conversions between screen points and an element's local points.
//
// Conventions: interface units, x right, y up. A parent's rect is given in the parent's own local
// space (origin at the parent's pivot). An element's local space has its origin at its pivot.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// An axis-aligned rectangle: lower-left corner and size.
struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};

    glm::vec2 max() const { return min + size; }
    glm::vec2 center() const { return min + size * 0.5f; }
    // Inside or on the border.
    bool contains(glm::vec2 point) const;
    // The same centre, grown where needed so that each side is at least `minimum` long.
    UiRect grownTo(glm::vec2 minimum) const;
    friend bool operator==(const UiRect&, const UiRect&) = default;
};

// The authored placement of an element inside its parent.
struct RectAnchors {
    glm::vec2 anchorMin{0.5f};        // lower-left anchor, fraction of the parent's rect
    glm::vec2 anchorMax{0.5f};        // upper-right anchor
    glm::vec2 pivot{0.5f};            // the element's own origin, fraction of its rect
    glm::vec2 anchoredPosition{0.0f}; // pivot offset from the anchors' reference point
    glm::vec2 sizeDelta{100.0f};      // size beyond the distance between the anchors
};

// The element's size: the stretch between its anchors plus sizeDelta.
glm::vec2 layoutSize(const UiRect& parentRect, const RectAnchors& anchors);

// The element's rect in its own local space (its pivot at the origin).
UiRect layoutLocalRect(const UiRect& parentRect, const RectAnchors& anchors);

// Where the anchored position is measured from, in the parent's local space: the point between
// the anchors chosen by the pivot.
glm::vec2 anchorReferencePoint(const UiRect& parentRect, const RectAnchors& anchors);

// The element's pivot in the parent's local space, i.e. its local position.
glm::vec2 layoutPivotPosition(const UiRect& parentRect, const RectAnchors& anchors);

// The anchored position that puts the pivot at `localPosition` of the parent's space.
glm::vec2 anchoredPositionFor(const UiRect& parentRect, const RectAnchors& anchors,
                              glm::vec2 localPosition);

// Local-to-parent matrix of an element placed at `position` with a rotation and a scale.
glm::mat4 elementMatrix(glm::vec3 position, const glm::quat& rotation, glm::vec3 scale);

// The point of the element's z = 0 plane that shows at `screenPoint`, looking straight into the
// screen, for an element whose local-to-screen matrix is `localToScreen`. False when the plane is
// seen edge-on (zero scale or a quarter turn about x or y): there is no such point then.
bool screenPointToLocalPoint(const glm::mat4& localToScreen, glm::vec2 screenPoint,
                             glm::vec2& localPoint);

// The screen point of a local point of the element.
glm::vec2 localPointToScreenPoint(const glm::mat4& localToScreen, glm::vec2 localPoint);

// True when `screenPoint` falls on `localRect` of an element with matrix `localToScreen`.
bool rectContainsScreenPoint(const glm::mat4& localToScreen, const UiRect& localRect,
                             glm::vec2 screenPoint);

}  // namespace engine
