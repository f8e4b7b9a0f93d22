#pragma once
// Tilt: the accelerometer reading the game steers by, and how keys, a gamepad stick or a device
// sensor stand for it. Readings are in units of g in screen axes (x right, y up the screen,
// z out of the screen), with gravity pointing down: a device lying flat reads (0, 0, -1).
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

// Stick deflections below this length count as none (worn sticks never rest at 0).
inline constexpr float kStickDeadZone = 0.2f;
// The reading of a device held towards the player at rest: the game's neutral attitude.
inline constexpr glm::vec3 kRestingTilt{0.0f, -0.5f, -0.866f};
// How far from rest a fully pushed key or stick tilts the reading, in g.
inline constexpr float kEmulatedTiltRange = 0.5f;

// A stick position (x right, y up, each in [-1, 1]) with the dead zone cut out and the rest
// rescaled to reach 1 again; never longer than 1.
glm::vec2 applyDeadZone(glm::vec2 stick, float deadZone = kStickDeadZone);

// The reading a device would give when tilted like `stick` (up: away from the player).
glm::vec3 tiltFromStick(glm::vec2 stick);

// Screen orientation, to turn a sensor's device axes into screen axes.
enum class ScreenOrientation { Portrait, Landscape, LandscapeFlipped, PortraitFlipped };

// A device accelerometer sample (m/s², device axes, the force holding the device up) as the
// game's reading.
glm::vec3 tiltFromSensor(glm::vec3 metresPerSecond2, ScreenOrientation orientation);

// The accelerometer sample of a device at rest with the attitude a browser's deviceorientation
// event reports (beta: about the device's x axis, gamma: about its y axis, in degrees), for
// platforms that give the angles but no sensor.
glm::vec3 sensorFromDeviceOrientation(float betaDegrees, float gammaDegrees);

// The screen's orientation from its rotation counter-clockwise from the device's natural one, in
// degrees (a browser's screen.orientation.angle); any multiple of 360 off is the same.
ScreenOrientation screenOrientationFromAngle(int degrees);

}  // namespace engine
