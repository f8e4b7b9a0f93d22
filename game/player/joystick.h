#pragma once
// Joystick: the on-screen stick. A touch grabs it (inside the base's circle in fixed placement,
// anywhere on the widget in dynamic placement); the knob follows the finger up to `radius`.
// It lets go when the finger lifts anywhere, when the system takes the finger away (focus lost)
// and when the widget is hidden or disabled (pause, game over). While no finger holds it, the
// arrow keys, WASD or a gamepad stick deflect the knob.
#include <cstdint>
#include <tuple>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "engine/core/rect_transform.h"
#include "engine/input/touch.h"

namespace game {

class Joystick : public engine::Behaviour {
public:
    float radius = 300.0f;  // stick travel, in the base's local units
    std::int32_t fingerID = -1;
    engine::Ref<engine::RectTransform> baseRect;
    engine::Ref<engine::RectTransform> stickRect;
    engine::Ref<engine::GameObject> tutorial;
    bool isDynamic = false;
    engine::Touch touch;
    std::int32_t touchCount = 0;
    float xValue = 0.0f;
    float yValue = 0.0f;

    static constexpr auto fields() {
        using engine::field;
        return std::tuple{field("radius", &Joystick::radius), field("Base", &Joystick::baseRect),
                          field("Stick", &Joystick::stickRect), field("tutorial", &Joystick::tutorial),
                          field("isDynamic", &Joystick::isDynamic)};
    }

    void onStart() override;
    void onPointerDown(const engine::PointerEvent& event) override;
    void onPointerUp(const engine::PointerEvent& event) override;
    void onFrame() override;
    void onDisable() override;

private:
    // The finger is gone: the stick is free again (and the base hides in dynamic placement).
    void letGo();
};

}  // namespace game
