/*
 * Holds an on/off state that clicks flip and keeps the checkmark object active to match.
 */
#include "engine/ui/toggle.h"

#include "engine/core/game_object.h"

namespace engine {

void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    setIsOnWithoutNotify(on);
    // The state and checkmark are already updated here, so a listener reading isOn() gets the new
    // value.
    onValueChanged.invoke(on);
    invokeCalls(valueChangedCalls, gameObject(), UiCallValue{on});
}

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn_ = on;
    showState();
}

void Toggle::showState() {
    if (GameObject* mark = checkmark.get()) mark->setActive(isOn_);
}

void Toggle::onEnable() { showState(); }

void Toggle::onPointerClick(const PointerEvent&) {
    if (isInteractable()) setIsOn(!isOn_);
}

}  // namespace engine
