#pragma once
// MenuNavigator: works a scene's menus without a pointer. The arrow keys or the d-pad move a
// visible focus frame to the nearest control in that direction, Enter, Space or the gamepad's A
// activates it, and left and right change a focused slider. A touch or a click hides the focus.
#include <tuple>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"

namespace game {

class MenuNavigator : public engine::Behaviour {
public:
    // The frame drawn around the focused control: an element of the menu's canvas.
    engine::Ref<engine::GameObject> focusFrame;
    // When set, the keys work only while one of these panels is shown (a game scene's pause and
    // game-over panels: during play the same keys steer and jump).
    std::vector<engine::Ref<engine::GameObject>> panels;

    static constexpr auto fields() {
        return std::tuple{engine::field("focusFrame", &MenuNavigator::focusFrame),
                          engine::field("panels", &MenuNavigator::panels)};
    }

    // The control the focus is on, or nullptr.
    engine::GameObject* focused() const { return focus_.get(); }

    void onFrame() override;

private:
    bool panelShown() const;
    void showFrame();
    engine::Ref<engine::GameObject> focus_;
};

}  // namespace game
