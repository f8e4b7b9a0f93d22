#pragma once
// InputFrame: everything Input answers during one frame (touches, keys, gamepad, tilt, wheel,
// focus), taken at one point of the frame so that feeding it back gives a frame the same answers.
#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/input/touch.h"

namespace engine {

enum class AppEvent;

struct InputFrame {
    glm::ivec2 screenSize{0};
    std::vector<Touch> touches;
    std::vector<int> keysHeld, keysPressed;  // sorted, so equal frames encode alike
    // The gamepads as one: the first deflected raw stick, and every pad's held buttons.
    glm::vec2 padStick{0.0f};
    std::vector<int> buttonsHeld, buttonsPressed;
    glm::vec3 tilt{0.0f};  // the reading acceleration() gave
    glm::vec2 wheel{0.0f};
    glm::vec2 mousePosition{0.0f};
    std::vector<AppEvent> appEvents;
    bool hasFocus = true;
    bool inBackground = false;

    // Room for what a frame holds, so that capturing reuses it without allocating.
    void reserve();
    // Appends the frame's bytes to `out` (little-endian, fixed widths).
    void encode(std::vector<std::uint8_t>& out) const;
    // Reads a frame written by encode() from exactly `bytes`; false when they do not hold one.
    bool decode(std::span<const std::uint8_t> bytes);
};

}  // namespace engine
