/*
 * Each physics step adds the calibration offsets to the accelerometer's x and y, scales and clamps
 * the sums, and passes them to Player::roll. Sensitivity and offsets are loaded from the
 * preference store by enable(), and every setter writes its value back at once, so there is no
 * separate save. Until enable() has found a ball, the steering stays off.
 */
#include "game/player/player_controller_acceleration.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "game/player/controller_store.h"
#include "game/core/notice.h"

namespace game {

namespace {

constexpr const char* kAccelerationKey = "Acceleration";
constexpr const char* kCalibrationXKey = "CalibrationX";
constexpr const char* kCalibrationYKey = "CalibrationY";
// What stored values may be: an accelerometer reads a few g at most, and a sensitivity beyond
// a hundred steers full at the slightest tilt.
constexpr float kMaxCalibration = 16.0f;
constexpr float kMaxAcceleration = 100.0f;

}  // namespace

void PlayerControllerAcceleration::enable() {
    PlayerController::enable();
    // Loading goes through the setters, so whatever readFloat returns, a default included, is
    // written straight back. The slider follows last, once acceleration holds the loaded value.
    changeAcceleration(controller_store::readFloat(*this, kAccelerationKey, kDefaultAcceleration, 0.0f, kMaxAcceleration));
    setCalibration('x', controller_store::readFloat(*this, kCalibrationXKey, kDefaultOffsetX, -kMaxCalibration, kMaxCalibration));
    setCalibration('y', controller_store::readFloat(*this, kCalibrationYKey, kDefaultOffsetY, -kMaxCalibration, kMaxCalibration));
    initUi();
}

void PlayerControllerAcceleration::changeAcceleration(float acl) {
    acceleration = acl;
    controller_store::writeFloat(*this, kAccelerationKey, acl);
}

void PlayerControllerAcceleration::setCalibration(char axis, float offset) {
    if (axis == 'y') {
        calibrationY = offset;
        controller_store::writeFloat(*this, kCalibrationYKey, offset);
    } else if (axis == 'x') {
        calibrationX = offset;
        controller_store::writeFloat(*this, kCalibrationXKey, offset);
    }
}

void PlayerControllerAcceleration::calibrate() {
    engine::Engine* e = engine();
    if (!e) return;
    engine::Input& input = engine::Input::of(*e);
    // The offset is the negated reading, so steering() sums the two to zero: held at y = -0.7, the
    // offset becomes 0.7.
    setCalibration('x', -input.acceleration().x);
    setCalibration('y', -input.acceleration().y);
    showNotice(*e, "Tilt calibrated: the way you hold it now rolls straight");
}

// Goes back to the default offsets, not to zero: y returns to 0.5, so a reading of y = -0.5 is
// neutral again.
void PlayerControllerAcceleration::clearCalibration() {
    setCalibration('x', kDefaultOffsetX);
    setCalibration('y', kDefaultOffsetY);
}

void PlayerControllerAcceleration::resetSettings() {
    changeAcceleration(kDefaultAcceleration);
    setCalibration('x', kDefaultOffsetX);
    setCalibration('y', kDefaultOffsetY);
    initUi();
}

void PlayerControllerAcceleration::initUi() {
    if (engine::Slider* slider = accelerationSlider.get()) slider->setValue(acceleration);
}

void PlayerControllerAcceleration::jump() {
    if (Player* ball = player.get()) ball->jump();
}

glm::vec2 PlayerControllerAcceleration::steering(const glm::vec3& reading) const {
    // A NaN passes std::clamp unchanged (a broken sensor, infinity times zero): it steers nowhere.
    const auto axis = [this](float value) {
        const float steer = value * acceleration;
        return std::isnan(steer) ? 0.0f : std::clamp(steer, -1.0f, 1.0f);
    };
    // The offset is added before scaling, so a change of sensitivity does not move the neutral
    // attitude. With the defaults, y = -0.3 gives (-0.3 + 0.5) * 3 = 0.6, and y = 0 gives 1.5, cut
    // to 1.
    return {axis(reading.x + calibrationX), axis(reading.y + calibrationY)};
}

void PlayerControllerAcceleration::onPhysicsStep() {
    if (disabled) return;
    Player* ball = player.get();
    if (!ball) return;
    const glm::vec2 steer = steering(engine::Input::of(*engine()).acceleration());
    const float step = engine()->time().fixedDeltaTime();
    ball->roll(steer.x * step, steer.y * step);
}

}  // namespace game
