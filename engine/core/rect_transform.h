#pragma once
// RectTransform: the placement of an interface element as a rectangle in its parent's rectangle.
// The layout maths lives with the interface layer; this is the authored data.
#include <glm/glm.hpp>

#include "engine/core/fields.h"
#include "engine/core/transform.h"

namespace engine {

class RectTransform : public Transform {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    // The keys of an entry's "rect"; loading and cloning go through this one list.
    static constexpr auto fields() {
        return std::tuple{field("anchorMin", &RectTransform::anchorMin), field("anchorMax", &RectTransform::anchorMax),
                          field("pivot", &RectTransform::pivot),
                          field("anchoredPosition", &RectTransform::anchoredPosition),
                          field("sizeDelta", &RectTransform::sizeDelta)};
    }
};

}  // namespace engine
