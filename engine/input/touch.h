#pragma once
// Touch: one finger on the screen as the game sees it in a frame.
#include <glm/vec2.hpp>

namespace engine {

// How a finger changed during the frame. Ended and Canceled show for one frame, then it is gone.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    // Small and stable while the finger is down: the lowest number no other finger holds.
    int fingerId = 0;
    // Screen pixels, origin at the lower left corner, y up.
    glm::vec2 position{0.0f};
    // Movement since the previous frame.
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
    // The desktop mouse acting as a finger.
    bool fromMouse = false;
};

}  // namespace engine
