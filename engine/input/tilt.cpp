#include "engine/input/tilt.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace engine {
namespace {
constexpr float kStandardGravity = 9.80665f;
}

glm::vec2 applyDeadZone(glm::vec2 stick, float deadZone) {
    const float length = glm::length(stick);
    if (!(length > deadZone)) return glm::vec2(0.0f);  // also NaN
    // The rescaling makes the output grow from 0 at the zone's edge: with a zone of 0.2, length
    // 0.6 gives 0.4 / 0.8 = 0.5.
    const float scaled = std::min((length - deadZone) / (1.0f - deadZone), 1.0f);
    return stick * (scaled / length);
}

glm::vec3 tiltFromStick(glm::vec2 stick) {
    // Only longer sticks are normalized; a centred stick would divide by zero.
    const glm::vec2 clamped = glm::length(stick) > 1.0f ? glm::normalize(stick) : stick;
    glm::vec3 reading = kRestingTilt;
    reading.x += clamped.x * kEmulatedTiltRange;
    reading.y += clamped.y * kEmulatedTiltRange;
    return reading;
}

glm::vec3 tiltFromSensor(glm::vec3 value, ScreenOrientation orientation) {
    // The sensor measures what holds the device up; the game's reading is gravity itself.
    const glm::vec3 device = -value / kStandardGravity;
    switch (orientation) {
        // Gravity along device -x, (-1, 0, 0), becomes (0, -1, 0), down the screen.
        case ScreenOrientation::Landscape: return {-device.y, device.x, device.z};
        case ScreenOrientation::LandscapeFlipped: return {device.y, -device.x, device.z};
        case ScreenOrientation::PortraitFlipped: return {-device.x, -device.y, device.z};
        case ScreenOrientation::Portrait: break;
    }
    return device;
}

glm::vec3 sensorFromDeviceOrientation(float betaDegrees, float gammaDegrees) {
    // The force holding the device up is the world's up axis seen from the device: turned back
    // by gamma about y, then by beta about x.
    const float beta = glm::radians(betaDegrees);
    const float gamma = glm::radians(gammaDegrees);
    return kStandardGravity * glm::vec3(-std::cos(beta) * std::sin(gamma), std::sin(beta), std::cos(beta) * std::cos(gamma));
}

ScreenOrientation screenOrientationFromAngle(int degrees) {
    switch (((degrees % 360) + 360) % 360) {
        case 90: return ScreenOrientation::Landscape;
        case 180: return ScreenOrientation::PortraitFlipped;
        case 270: return ScreenOrientation::LandscapeFlipped;
        default: return ScreenOrientation::Portrait;
    }
}

}  // namespace engine
