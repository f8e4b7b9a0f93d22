/*
 * Feeds the on-screen stick's position to the ball on each physics step and applies the player's
 * opacity, size and placement choices to the widget. Each change method sets its field first, and
 * only while the object is active goes on to the widget and the preference store. enable()
 * therefore has to follow activation: it runs the stored values through these methods, then
 * initUi() copies the fields to the sliders and toggle.
 */
#include "game/player/player_controller_joystick.h"

#include <algorithm>
#include <limits>

#include "engine/core/engine.h"
#include "engine/ui/ui_image.h"
#include "game/player/controller_store.h"

namespace game {

namespace {

constexpr const char* kAlphaKey = "JoystickAlpha";
constexpr const char* kScaleKey = "JoystickScale";
constexpr const char* kDynamicKey = "JoystickDynamic";
constexpr float kDefaultAlpha = 0.25f;
constexpr float kDefaultScale = 1.0f;
// What a stored scale may be: a widget from a tenth to ten times its size is still usable.
constexpr float kMinScale = 0.1f;
constexpr float kMaxScale = 10.0f;
constexpr int kAnyInt = std::numeric_limits<int>::max();

void setAlpha(const engine::Ref<engine::RectTransform>& element, float alpha) {
    if (!element) return;
    if (auto* image = element->gameObject().getComponent<engine::UiImage>()) image->color.a = alpha;
}

// The knob (a dark rim round a white face) is drawn stronger than its base, so that one of its
// two tones stands out on every course, from white snow to the storm's night.
constexpr float kKnobOpacityGain = 2.0f;

// Sets all the images found from the knob down, where setAlpha sets one. The default 0.25 draws
// the knob at 0.5; from 0.5 upwards it is fully opaque.
void setKnobAlpha(const engine::Ref<engine::RectTransform>& knob, float alpha) {
    if (!knob) return;
    for (engine::UiImage* image : knob->gameObject().getComponentsInChildren<engine::UiImage>(true))
        image->color.a = std::clamp(alpha * kKnobOpacityGain, 0.0f, 1.0f);
}

}  // namespace

void PlayerControllerJoystick::enable() {
    PlayerController::enable();
    changeOpaque(controller_store::readFloat(*this, kAlphaKey, kDefaultAlpha, 0.0f, 1.0f));
    changeJoystickScale(controller_store::readFloat(*this, kScaleKey, kDefaultScale, kMinScale, kMaxScale));
    // Only a value above zero turns the option on, so an absent entry, read as 0, leaves it off.
    changeIsDynamic(controller_store::readInt(*this, kDynamicKey, 0, -kAnyInt, kAnyInt) > 0);
    initUi();
}

// The field and the store keep the plain alpha, not the knob's doubled one, so the slider and the
// next load get back the value that was chosen.
void PlayerControllerJoystick::changeOpaque(float alpha) {
    opaque = alpha;
    if (!gameObject().activeInHierarchy()) return;
    if (Joystick* widget = joystick.get()) {
        setAlpha(widget->baseRect, alpha);
        setKnobAlpha(widget->stickRect, alpha);
    }
    controller_store::writeFloat(*this, kAlphaKey, alpha);
}

void PlayerControllerJoystick::changeJoystickScale(float scale) {
    joystickScale = scale;
    if (!gameObject().activeInHierarchy()) return;
    if (Joystick* widget = joystick.get(); widget && widget->baseRect) {
        engine::RectTransform& base = *widget->baseRect;
        base.setLocalScale(glm::vec3(scale));
        // The circle keeps the same gap from its corner whatever its size.
        const float side = rightHanded ? -1.0f : 1.0f;
        // Only the radius grows with the scale; the padding does not. With padding 50 and a radius
        // of 100, scale 1 puts the centre 150 units out on both axes and scale 2 puts it at 250. A
        // right-handed layout mirrors x alone.
        base.setLocalPosition(glm::vec3(side, 1.0f, 0.0f) * (joystickPadding + widget->radius * scale));
    }
    controller_store::writeFloat(*this, kScaleKey, joystickScale);
}

void PlayerControllerJoystick::changeIsDynamic(bool dynamic) {
    isDynamic = dynamic;
    if (!gameObject().activeInHierarchy()) return;
    if (Joystick* widget = joystick.get()) {
        widget->isDynamic = dynamic;
        // A dynamic stick starts with its base hidden; turning the option off shows the base
        // again.
        if (widget->baseRect) widget->baseRect->gameObject().setActive(!dynamic);
    }
    controller_store::writeInt(*this, kDynamicKey, dynamic ? 1 : 0);
}

void PlayerControllerJoystick::initUi() {
    if (engine::Slider* slider = opaqueSlider.get()) slider->setValue(opaque);
    if (engine::Slider* slider = joystickScaleSlider.get()) slider->setValue(joystickScale);
    if (engine::Toggle* toggle = isDynamicToggle.get()) toggle->setIsOn(isDynamic);
}

// The sliders and toggle are set after the fields, because initUi() reads the fields; called
// earlier it would show the old values.
void PlayerControllerJoystick::resetSettings() {
    changeOpaque(kDefaultAlpha);
    changeJoystickScale(kDefaultScale);
    changeIsDynamic(false);
    initUi();
}

void PlayerControllerJoystick::jump() {
    if (Player* ball = player.get()) ball->jump();
}

void PlayerControllerJoystick::onPhysicsStep() {
    if (disabled) return;
    Player* ball = player.get();
    Joystick* widget = joystick.get();
    if (!ball || !widget) return;
    const float step = engine()->time().fixedDeltaTime();
    // The stick's y becomes the ball's push along z. Both axes are scaled by the step length here
    // because roll() expects them already multiplied.
    ball->roll(widget->xValue * step, widget->yValue * step);
}

}  // namespace game
