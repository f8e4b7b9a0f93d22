#pragma once
// PointerEvent: what an interface element learns about a finger or mouse button acting on it.
#include <glm/glm.hpp>

#include "engine/core/object.h"

namespace engine {

class GameObject;

// Pointer ids: a finger id (0 and up) for touches and for the desktop mouse, which acts as one
// finger; negative ids are other mouse buttons.
inline constexpr int kMouseLeftPointer = -1;
inline constexpr int kMouseRightPointer = -2;

struct PointerEvent {
    int pointerId = 0;
    bool fromMouse = false;         // the desktop mouse standing in for a finger
    glm::vec2 position{0.0f};       // screen pixels, origin at the lower-left corner, y up
    glm::vec2 pressPosition{0.0f};  // where the pointer went down
    glm::vec2 delta{0.0f};          // movement since the previous event of this pointer
    bool dragging = false;          // a drag has begun for this press
    ObjectId pressedId;             // the element that took the pointer-down (none after a drag took over)
    ObjectId hitId;                 // the topmost element under the pointer now

    // The objects behind the ids, or nullptr when there is none or it has been removed.
    GameObject* pressedObject() const;
    GameObject* hitObject() const;
};

}  // namespace engine
