/*
 * Places an element inside its parent and maps points between its local space and the screen.
 * Sizes come first: the local rect is built from the laid-out size, while the pivot's position
 * comes from the anchors and is independent of sizeDelta. The screen functions take a finished
 * local-to-screen matrix, and hit testing undoes that matrix before comparing with the unrotated
 * local rect. Nothing here keeps state.
 */
#include "engine/ui/rect_layout.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

bool UiRect::contains(glm::vec2 point) const {
    const glm::vec2 upper = max();
    return point.x >= min.x && point.y >= min.y && point.x <= upper.x && point.y <= upper.y;
}

UiRect UiRect::grownTo(glm::vec2 minimum) const {
    const glm::vec2 grown = glm::max(size, minimum);
    return {center() - grown * 0.5f, grown};
}

namespace {

glm::vec2 anchorPoint(const UiRect& parentRect, glm::vec2 anchor) {
    return parentRect.min + parentRect.size * anchor;
}

}  // namespace

// Each axis is separate: in a parent 200 wide, anchors 0 and 1 with sizeDelta -20 give a width of
// 180, while equal anchors cancel the parent's size and leave sizeDelta alone.
glm::vec2 layoutSize(const UiRect& parentRect, const RectAnchors& anchors) {
    return (anchors.anchorMax - anchors.anchorMin) * parentRect.size + anchors.sizeDelta;
}

UiRect layoutLocalRect(const UiRect& parentRect, const RectAnchors& anchors) {
    const glm::vec2 size = layoutSize(parentRect, anchors);
    return {-anchors.pivot * size, size};
}

// With a parent spanning x -100 to 100, anchors 0 and 1 and pivot 0.25 give -100 + 200 * 0.25 =
// -50.
glm::vec2 anchorReferencePoint(const UiRect& parentRect, const RectAnchors& anchors) {
    const glm::vec2 low = anchorPoint(parentRect, anchors.anchorMin);
    const glm::vec2 high = anchorPoint(parentRect, anchors.anchorMax);
    return low + (high - low) * anchors.pivot;
}

glm::vec2 layoutPivotPosition(const UiRect& parentRect, const RectAnchors& anchors) {
    return anchorReferencePoint(parentRect, anchors) + anchors.anchoredPosition;
}

glm::vec2 anchoredPositionFor(const UiRect& parentRect, const RectAnchors& anchors,
                              glm::vec2 localPosition) {
    return localPosition - anchorReferencePoint(parentRect, anchors);
}

glm::mat4 elementMatrix(glm::vec3 position, const glm::quat& rotation, glm::vec3 scale) {
    const glm::mat4 translated = glm::translate(glm::mat4(1.0f), position);
    // A point is scaled first, then rotated, then moved, so the scale acts along the element's own
    // axes.
    return glm::scale(translated * glm::mat4_cast(rotation), scale);
}

bool screenPointToLocalPoint(const glm::mat4& localToScreen, glm::vec2 screenPoint,
                             glm::vec2& localPoint) {
    // screen.xy = A * local.xy + t, with A the xy block of the matrix's first two columns.
    const float a = localToScreen[0][0], b = localToScreen[1][0];
    const float c = localToScreen[0][1], d = localToScreen[1][1];
    const float det = a * d - b * c;
    const float largest = std::max({std::abs(a), std::abs(b), std::abs(c), std::abs(d)});
    // The limit grows with the square of the largest entry, as the determinant does, so small
    // elements still pass: a uniform scale of 0.001 gives 1e-6 against a limit of 1e-12. On
    // failure localPoint is left untouched.
    if (largest == 0.0f || std::abs(det) <= 1e-6f * largest * largest) return false;
    const glm::vec2 offset = screenPoint - glm::vec2(localToScreen[3]);
    localPoint = {(d * offset.x - b * offset.y) / det, (a * offset.y - c * offset.x) / det};
    return true;
}

glm::vec2 localPointToScreenPoint(const glm::mat4& localToScreen, glm::vec2 localPoint) {
    return glm::vec2(localToScreen * glm::vec4(localPoint, 0.0f, 1.0f));
}

bool rectContainsScreenPoint(const glm::mat4& localToScreen, const UiRect& localRect,
                             glm::vec2 screenPoint) {
    glm::vec2 local;
    return screenPointToLocalPoint(localToScreen, screenPoint, local) && localRect.contains(local);
}

}  // namespace engine
