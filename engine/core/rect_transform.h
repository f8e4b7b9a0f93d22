#pragma once
// RectTransform: the placement of an interface element as a rectangle in its parent's rectangle.
// The layout maths lives with the interface layer; this is the authored data. Every change goes
// through a setter, which raises the layout version of the element and its ancestors: the
// interface lays out again only the canvases beneath which something changed.
#include <glm/glm.hpp>

#include "engine/core/fields.h"
#include "engine/core/transform.h"

namespace engine {

class RectTransform : public Transform {
public:
    RectTransform() { interfaceElement_ = true; }

    const glm::vec2& anchorMin() const { return anchorMin_; }
    const glm::vec2& anchorMax() const { return anchorMax_; }
    const glm::vec2& pivot() const { return pivot_; }
    const glm::vec2& anchoredPosition() const { return anchoredPosition_; }
    const glm::vec2& sizeDelta() const { return sizeDelta_; }
    void setAnchorMin(const glm::vec2& value) { change(anchorMin_, value); }
    void setAnchorMax(const glm::vec2& value) { change(anchorMax_, value); }
    void setAnchors(const glm::vec2& value) {
        setAnchorMin(value);
        setAnchorMax(value);
    }
    void setPivot(const glm::vec2& value) { change(pivot_, value); }
    void setAnchoredPosition(const glm::vec2& value) { change(anchoredPosition_, value); }
    void setSizeDelta(const glm::vec2& value) { change(sizeDelta_, value); }

    // The keys of an entry's "rect"; loading and cloning go through this one list (on objects not
    // yet in a scene: joining one counts as the change).
    static constexpr auto fields() {
        return std::tuple{field("anchorMin", &RectTransform::anchorMin_), field("anchorMax", &RectTransform::anchorMax_),
                          field("pivot", &RectTransform::pivot_),
                          field("anchoredPosition", &RectTransform::anchoredPosition_),
                          field("sizeDelta", &RectTransform::sizeDelta_)};
    }

private:
    void change(glm::vec2& field, const glm::vec2& value) {
        if (field == value) return;
        field = value;
        noteLayoutChange();
    }

    glm::vec2 anchorMin_{0.5f, 0.5f};
    glm::vec2 anchorMax_{0.5f, 0.5f};
    glm::vec2 pivot_{0.5f, 0.5f};
    glm::vec2 anchoredPosition_{0.0f, 0.0f};
    glm::vec2 sizeDelta_{100.0f, 100.0f};
};

}  // namespace engine
