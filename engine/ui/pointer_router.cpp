/*
 * Turns raw pointer downs, moves and ups into press, click and drag events for elements. A down
 * picks a press target and a drag target through targets_, and both stay fixed while the pointer
 * moves elsewhere. Moves past the threshold start a drag, and each ending goes through release(),
 * which sends Up, then Click if earned, then EndDrag. The list pointers_ holds one entry per
 * pointer that is down.
 */
#include "engine/ui/pointer_router.h"

#include <algorithm>

namespace engine {

PointerRouter::Pointer* PointerRouter::find(int pointerId) {
    for (Pointer& pointer : pointers_)
        if (pointer.event.pointerId == pointerId) return &pointer;
    return nullptr;
}

bool PointerRouter::isPressed(int pointerId) const {
    return std::any_of(pointers_.begin(), pointers_.end(),
                       [pointerId](const Pointer& p) { return p.event.pointerId == pointerId; });
}

void PointerRouter::pointerDown(int pointerId, glm::vec2 screenPoint, bool fromMouse) {
    // A second down without an up (a lost event) closes the old press first.
    if (Pointer* stale = find(pointerId)) release(*stale, false);

    Pointer pointer;
    pointer.event.pointerId = pointerId;
    pointer.event.fromMouse = fromMouse;
    pointer.event.position = screenPoint;
    pointer.event.pressPosition = screenPoint;
    pointer.event.hitId = targets_.hitTest(screenPoint);
    pointer.press = targets_.pressHandler(pointer.event.hitId);
    pointer.drag = targets_.dragHandler(pointer.event.hitId);
    pointer.eligibleForClick = true;
    pointer.event.pressedId = pointer.press;
    // Stored before Down is sent, while the event sent comes from the local copy, so a handler may
    // call back into the router.
    pointers_.push_back(pointer);
    if (pointer.press) targets_.send(PointerEventKind::Down, pointer.press, pointer.event);
}

void PointerRouter::pointerMove(int pointerId, glm::vec2 screenPoint) {
    Pointer* pointer = find(pointerId);
    if (!pointer) return;
    PointerEvent& event = pointer->event;
    // Must come before the position is overwritten, as it is the step from the previous one.
    event.delta = screenPoint - event.position;
    event.position = screenPoint;
    event.hitId = targets_.hitTest(screenPoint);
    if (!pointer->drag) return;

    // With a threshold of 10 and a press at x 100, a move to 106 sends nothing. A move to 112
    // sends BeginDrag with a delta of 12, after which the step of 6 is put back.
    if (!event.dragging &&
        glm::length(screenPoint - event.pressPosition) >= dragThreshold_) {
        event.dragging = true;
        // The whole way travelled counts as the first drag movement.
        const glm::vec2 stepDelta = event.delta;
        event.delta = screenPoint - event.pressPosition;
        targets_.send(PointerEventKind::BeginDrag, pointer->drag, event);
        event.delta = stepDelta;
        if (pointer->press && pointer->press != pointer->drag) {
            // Another element drags (a list under a button): the button lets go, no click.
            targets_.send(PointerEventKind::Up, pointer->press, event);
            pointer->press = {};
            pointer->eligibleForClick = false;
            event.pressedId = {};
        }
        // BeginDrag already carried this movement; a Drag as well would count it twice.
        return;
    }
    if (event.dragging) targets_.send(PointerEventKind::Drag, pointer->drag, event);
}

void PointerRouter::pointerUp(int pointerId, glm::vec2 screenPoint) {
    Pointer* pointer = find(pointerId);
    if (!pointer) return;
    pointer->event.delta = screenPoint - pointer->event.position;
    pointer->event.position = screenPoint;
    // Tested again at the release point, because the click depends on what lies there.
    pointer->event.hitId = targets_.hitTest(screenPoint);
    release(*pointer, true);
}

void PointerRouter::release(Pointer& pointer, bool allowClick) {
    const Pointer done = pointer;  // the handlers may feed the router again
    // The index comes from the address, so `pointer` must be an element of pointers_. After the
    // erase it no longer names this press; only `done` may be used.
    pointers_.erase(pointers_.begin() + (&pointer - pointers_.data()));
    if (done.press) {
        targets_.send(PointerEventKind::Up, done.press, done.event);
        // Handlers are compared, not hit ids, so a press on a button's label and a release on its
        // background still click, if both lead to the same handler.
        if (allowClick && done.eligibleForClick &&
            targets_.pressHandler(done.event.hitId) == done.press)
            targets_.send(PointerEventKind::Click, done.press, done.event);
    }
    if (done.event.dragging) targets_.send(PointerEventKind::EndDrag, done.drag, done.event);
}

// Ends the press with Up and, if dragging, EndDrag, but without a Click.
void PointerRouter::cancel(int pointerId) {
    if (Pointer* pointer = find(pointerId)) release(*pointer, false);
}

// Drops targets that no longer take events without sending them anything. The pointer itself stays
// pressed until its up or a cancel.
void PointerRouter::forgetLostTargets() {
    for (Pointer& pointer : pointers_) {
        if (pointer.press && !targets_.takesEvents(pointer.press)) {
            pointer.press = {};
            pointer.event.pressedId = {};
            pointer.eligibleForClick = false;
        }
        if (pointer.drag && !targets_.takesEvents(pointer.drag)) {
            pointer.drag = {};
            // Cleared with the target, so release() does not send EndDrag to an empty id.
            pointer.event.dragging = false;
        }
    }
}

// The list is read anew for each release, since handlers may change it.
void PointerRouter::cancelAll() {
    while (!pointers_.empty()) release(pointers_.back(), false);
}

}  // namespace engine
