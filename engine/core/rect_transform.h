#pragma once
// RectTransform: the placement of an interface element as a rectangle in its parent's rectangle.
// The layout maths lives with the interface layer; this is the authored data.
#include <glm/glm.hpp>

#include "engine/core/transform.h"

namespace engine {

class RectTransform : public Transform {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};
};

}  // namespace engine
