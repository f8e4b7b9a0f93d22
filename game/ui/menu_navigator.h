#pragma once
// MenuNavigator: works a scene's menus without a pointer. The arrow keys or the d-pad move a
// visible focus frame to the nearest control in that direction, Enter, Space or the gamepad's A
// activates it, and left and right change a focused slider. A touch or a click hides the focus.
#include <tuple>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"

namespace game {

class MenuNavigator : public engine::Behaviour {
public:
    // The frame drawn around the focused control: an element of the menu's canvas.
    engine::Ref<engine::GameObject> focusFrame;

    static constexpr auto fields() { return std::tuple{engine::field("focusFrame", &MenuNavigator::focusFrame)}; }

    // The control the focus is on, or nullptr.
    engine::GameObject* focused() const { return focus_.get(); }

    void onFrame() override;

private:
    void showFrame();
    engine::Ref<engine::GameObject> focus_;
};

}  // namespace game
