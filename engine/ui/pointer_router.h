#pragma once
// PointerRouter: turns raw pointer downs, moves and ups into element events: down and up go to
// the element pressed, a click needs the up on that same element, and a move beyond the drag
// threshold hands the pointer to the element that drags (which cancels the click).
// It only deals in object ids, so it can be driven and checked without a scene.
#include <vector>

#include "engine/ui/pointer_event.h"

namespace engine {

enum class PointerEventKind { Down, Up, Click, BeginDrag, Drag, EndDrag };

// What the router needs from the element tree.
class PointerTargets {
public:
    virtual ~PointerTargets() = default;
    // The topmost element that takes pointers at `screenPoint`, or a null id.
    virtual ObjectId hitTest(glm::vec2 screenPoint) = 0;
    // The element that handles presses (down, up, click) for a hit, or a null id.
    virtual ObjectId pressHandler(ObjectId hit) = 0;
    // The element that handles drags for a hit, or a null id.
    virtual ObjectId dragHandler(ObjectId hit) = 0;
    // Delivers one event to one element.
    virtual void send(PointerEventKind kind, ObjectId target, const PointerEvent& event) = 0;
    // Whether an element still takes events (shown and enabled); the router forgets presses and
    // drags of elements that no longer do.
    virtual bool takesEvents(ObjectId target) { return static_cast<bool>(target); }
};

class PointerRouter {
public:
    explicit PointerRouter(PointerTargets& targets) : targets_(targets) {}

    // Distance in screen pixels a pressed pointer must travel before a drag begins.
    void setDragThreshold(float pixels) { dragThreshold_ = pixels; }
    float dragThreshold() const { return dragThreshold_; }

    void pointerDown(int pointerId, glm::vec2 screenPoint, bool fromMouse = false);
    void pointerMove(int pointerId, glm::vec2 screenPoint);
    void pointerUp(int pointerId, glm::vec2 screenPoint);
    // Ends one pointer's press without a click (the system took the finger away).
    void cancel(int pointerId);
    // Ends every press without clicks (focus lost, canvas gone): ups and drag ends are sent.
    void cancelAll();
    // Forgets the presses and drags of elements that were hidden or disabled meanwhile: they let
    // go when they were hidden, and a later lift must not click or drag them once shown again.
    void forgetLostTargets();

    bool isPressed(int pointerId) const;
    std::size_t pressedCount() const { return pointers_.size(); }

private:
    struct Pointer {
        PointerEvent event;
        ObjectId press;
        ObjectId drag;
        bool eligibleForClick = false;
    };
    Pointer* find(int pointerId);
    void release(Pointer& pointer, bool allowClick);

    PointerTargets& targets_;
    std::vector<Pointer> pointers_;
    float dragThreshold_ = 10.0f;
};

}  // namespace engine
