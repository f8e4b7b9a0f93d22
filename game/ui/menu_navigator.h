#pragma once
// MenuNavigator: works a scene's menus without a pointer. There is always a focused control on
// the shown screen: when a screen or dialog opens, its first control (a dialog's default answer);
// when the player goes back, the control that opened the screen. The arrow keys or the d-pad move
// the focus to the nearest control in that direction, Enter, Space or the gamepad's A activates
// it, and left and right change a focused slider. A focused control inside a scrolling list is
// scrolled into view. The focus frame shows only once a key or the pad is used; a touch or a
// click hides it again (and moves the focus to the control it pressed).
#include <tuple>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "engine/ui/ui_system.h"
#include "game/ui/fresh_press.h"

namespace game {

class MenuNavigator : public engine::Behaviour {
public:
    // The frame drawn around the focused control: an element of the menu's canvas.
    engine::Ref<engine::GameObject> focusFrame;
    // When set, the keys work only while one of these panels is shown (a game scene's pause and
    // game-over panels: during play the same keys steer and jump).
    std::vector<engine::Ref<engine::GameObject>> panels;
    // The first control of each screen and dialog: the focus lands on the first of these that can
    // be pressed when a screen opens (dialogs lie over screens, so theirs win by being on top).
    // An entry that is no control stands for the first control inside it (a shop list's first
    // item). A screen with none listed starts at its top left control.
    std::vector<engine::Ref<engine::GameObject>> firstControls;

    static constexpr auto fields() {
        return std::tuple{engine::field("focusFrame", &MenuNavigator::focusFrame),
                          engine::field("panels", &MenuNavigator::panels),
                          engine::field("firstControls", &MenuNavigator::firstControls)};
    }

    // The control the focus is on, or nullptr.
    engine::GameObject* focused() const { return focus_.get(); }
    // The frame shows: the player works the menu with keys or a pad.
    bool frameShown() const { return keyed_; }

    void onFrame() override;

private:
    bool panelShown() const;
    // The focus went away with its screen: back to an opener, else the new screen's first control.
    void placeFocus(const std::vector<engine::TappableElement>& tappable, const engine::Input& input);
    // The focus is on `control` now; it scrolls into view when it lies in a scrolling list.
    void focusOn(engine::GameObject* control);
    void showFrame(const std::vector<engine::TappableElement>& tappable);
    engine::Ref<engine::GameObject> focus_;
    // Controls that opened the screens now hidden, the latest last.
    std::vector<engine::Ref<engine::GameObject>> openers_;
    bool keyed_ = false;
    FreshPress submit_;
};

}  // namespace game
