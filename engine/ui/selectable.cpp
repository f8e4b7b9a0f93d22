/*
 * Tracks how many pointers hold the control and tints its graphic to match, so with two fingers
 * down it looks pressed until both lift.
 */
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/ui/pointer_event.h"

namespace engine {

void Selectable::applyLook() {
    Graphic* graphic = targetGraphic ? targetGraphic.get() : gameObject().getComponent<Graphic>();
    if (!graphic) return;
    graphic->setTint(!isInteractable() ? disabledColor : isPressed() ? pressedColor : normalColor);
}

void Selectable::onPointerDown(const PointerEvent&) {
    if (!isInteractable()) return;
    ++pressCount_;
    applyLook();
}

void Selectable::onPointerUp(const PointerEvent&) {
    // A down ignored while not interactable still gets its up, so the count stops at zero.
    if (pressCount_ > 0) --pressCount_;
    applyLook();
}

void Selectable::onDisable() {
    pressCount_ = 0;
    applyLook();
}

}  // namespace engine
