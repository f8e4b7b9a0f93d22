#pragma once
// PlayerControllerJoystick: steers with the on-screen joystick widget; owns its transparency,
// size and placement options, kept in the preference store.
#include <tuple>

#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "game/player/joystick.h"
#include "game/player/player_controller.h"

namespace game {

class PlayerControllerJoystick : public PlayerController {
public:
    engine::Ref<Joystick> joystick;
    engine::Ref<engine::Toggle> isDynamicToggle;
    engine::Ref<engine::Slider> opaqueSlider;
    engine::Ref<engine::Slider> joystickScaleSlider;
    bool rightHanded = false;
    float opaque = 0.0f;
    float joystickScale = 0.0f;
    bool isDynamic = false;
    float joystickPadding = 50.0f;

    static constexpr auto fields() {
        using engine::field;
        using C = PlayerControllerJoystick;
        return std::tuple{field("joystick", &C::joystick), field("isDynamicToggle", &C::isDynamicToggle),
                          field("opaqueSlider", &C::opaqueSlider), field("joystickScaleSlider", &C::joystickScaleSlider),
                          field("rightHanded", &C::rightHanded), field("joystickPadding", &C::joystickPadding)};
    }

    void enable() override;
    void resetSettings() override;

    // Bound to the transparency slider.
    void changeOpaque(float alpha);
    // Bound to the size slider.
    void changeJoystickScale(float scale);
    // Bound to the placement toggle.
    void changeIsDynamic(bool dynamic);
    void initUi();
    // Bound to the jump button.
    void jump();

    void onPhysicsStep() override;
};

}  // namespace game
