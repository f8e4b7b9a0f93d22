/*
 * Turns a click into calls, code listeners before authored ones, unless the button is not
 * interactable.
 */
#include "engine/ui/button.h"

namespace engine {

void Button::press() {
    if (!isInteractable()) return;
    onClick.invoke();
    invokeCalls(clickCalls, gameObject(), UiCallValue{});
}

void Button::onPointerClick(const PointerEvent&) { press(); }

}  // namespace engine
