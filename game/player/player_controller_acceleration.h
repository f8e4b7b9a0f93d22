#pragma once
// PlayerControllerAcceleration: steers by tilting the device, with a sensitivity and a
// calibrated neutral attitude kept in the preference store.
#include <tuple>

#include "engine/ui/slider.h"
#include "game/player/player_controller.h"

namespace game {

class PlayerControllerAcceleration : public PlayerController {
public:
    static constexpr float kDefaultAcceleration = 3.0f;
    static constexpr float kDefaultOffsetX = 0.0f;
    static constexpr float kDefaultOffsetY = 0.5f;

    engine::Ref<engine::Slider> accelerationSlider;
    float acceleration = 0.0f;
    float calibrationX = 0.0f;
    float calibrationY = 0.0f;

    static constexpr auto fields() {
        return std::tuple{engine::field("accelerationSlider", &PlayerControllerAcceleration::accelerationSlider)};
    }

    void enable() override;
    void resetSettings() override;

    // Bound to the sensitivity slider.
    void changeAcceleration(float acl);
    // Axis 'x' or 'y'; any other axis changes nothing.
    void setCalibration(char axis, float offset);
    // Makes the device's current attitude the neutral one.
    void calibrate();
    void clearCalibration();
    void initUi();
    // Bound to the jump button.
    void jump();

    void onPhysicsStep() override;

    // The steering (x, z), each in [-1, 1], for a tilt reading, before the step length.
    glm::vec2 steering(const glm::vec3& reading) const;
};

}  // namespace game
