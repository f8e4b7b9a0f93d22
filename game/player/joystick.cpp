#include "game/player/joystick.h"

#include <glm/geometric.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/pointer_event.h"

namespace game {

namespace {

// The interface canvas places elements in screen pixels, so a screen point is a world point.
glm::vec3 worldPoint(glm::vec2 screenPoint, const engine::Transform& onPlaneOf) {
    return {screenPoint, onPlaneOf.position().z};
}

void placeAt(engine::RectTransform& stick, glm::vec2 offset) {
    stick.setAnchoredPosition(offset);
    stick.setLocalPosition(glm::vec3(offset, stick.localPosition().z));
}

void centre(engine::RectTransform& stick) { placeAt(stick, glm::vec2(0.0f)); }

bool hasLifted(const engine::Touch* finger) {
    return !finger || finger->phase == engine::TouchPhase::Ended || finger->phase == engine::TouchPhase::Canceled;
}

}  // namespace

void Joystick::onStart() {
    if (engine::GameObject* hint = tutorial.get()) hint->setActive(isDynamic);
}

void Joystick::onPointerDown(const engine::PointerEvent& event) {
    // Only fingers steer; the other mouse buttons come with negative ids.
    if (event.pointerId < 0) return;
    engine::RectTransform* base = baseRect.get();
    if (!base) return;
    if (!isDynamic) {
        const glm::vec3 local = base->inverseTransformPoint(worldPoint(event.position, *base));
        if (glm::length(glm::vec2(local)) > radius) return;
    } else {
        base->gameObject().setActive(true);
        base->setPosition(worldPoint(event.position, *base));
    }
    fingerID = event.pointerId;
}

void Joystick::onPointerUp(const engine::PointerEvent&) { letGo(); }

void Joystick::onDisable() {
    // A release that happens while the widget is hidden never reaches it: let go now.
    letGo();
    if (engine::RectTransform* stick = stickRect.get()) centre(*stick);
    xValue = 0.0f;
    yValue = 0.0f;
}

void Joystick::letGo() {
    fingerID = -1;
    if (isDynamic)
        if (engine::RectTransform* base = baseRect.get()) base->gameObject().setActive(false);
}

void Joystick::onFrame() {
    engine::RectTransform* stick = stickRect.get();
    if (!stick) return;
    const engine::Input& input = engine::Input::of(*engine());
    // The finger may have lifted where the widget does not hear it (over another element).
    if (fingerID >= 0 && hasLifted(input.touch(fingerID))) letGo();
    if (fingerID < 0) {
        // The keys and a gamepad stick show on the knob, so both schemes read them the same way;
        // in dynamic placement the base shows (where the last finger left it) while they steer.
        const glm::vec2 steering = input.steeringStick();
        placeAt(*stick, steering * radius);
        if (engine::RectTransform* base = baseRect.get(); base && isDynamic)
            base->gameObject().setActive(steering != glm::vec2(0.0f));
    } else {
        touchCount = input.touchCount();
        for (int i = 0; i < touchCount; ++i) {
            touch = input.touches()[static_cast<std::size_t>(i)];
            if (touch.fingerId == fingerID) {
                stick->setPosition(worldPoint(touch.position, *stick));
                // The offset is in the base's own scaled units, so full travel reads 1 at any size.
                glm::vec3 offset = stick->localPosition();
                const float length = glm::length(glm::vec2(offset));
                if (length > radius) {
                    const glm::vec2 clamped = glm::vec2(offset) * (radius / length);
                    offset = glm::vec3(clamped, offset.z);
                    stick->setLocalPosition(offset);
                }
                break;
            }
            if (i == touchCount - 1) centre(*stick);
        }
    }
    const glm::vec3 offset = stick->localPosition();
    xValue = offset.x / radius;
    yValue = offset.y / radius;
}

}  // namespace game
