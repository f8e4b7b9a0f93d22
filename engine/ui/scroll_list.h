#pragma once
// ScrollList: a window onto content wider than itself. Dragging moves the content sideways; let
// go, it glides on and slows down, and springs back when pulled past an end. The mouse wheel
// over the list scrolls it too. What lies outside the window is clipped.
#include <tuple>

#include "engine/core/fields.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/scroll_motion.h"

namespace engine {

class ScrollList : public Behaviour {
public:
    Ref<RectTransform> content;          // a child that holds the items
    bool inertia = true;
    float decelerationRate = 0.135f;     // fraction of speed left after a second of gliding
    float elasticity = 0.1f;             // seconds to spring back inside
    float wheelStep = 120.0f;            // units one notch of the mouse wheel moves the content

    static constexpr auto fields() {
        return std::tuple{field("content", &ScrollList::content), field("inertia", &ScrollList::inertia),
                          field("decelerationRate", &ScrollList::decelerationRate),
                          field("elasticity", &ScrollList::elasticity), field("wheelStep", &ScrollList::wheelStep)};
    }

    // The content's horizontal offset and speed (units per second).
    float offset() const { return motion_.offset(); }
    float velocity() const { return motion_.velocity(); }
    bool isDragging() const { return motion_.dragging(); }
    // Moves the content to an offset at once (0: its left edge at the window's left edge).
    void setOffset(float offset);
    // Scrolls as little as needed, at once, for `item` (an element inside the content) to lie
    // wholly in the window with `margin` units to spare, as far as the ends allow.
    void reveal(const RectTransform& item, float margin = 16.0f);
    // Advances the glide by `seconds` of real time (the engine calls this every frame).
    void advance(float seconds);

    void onEnable() override;
    // Hidden mid-drag: the drag ends here, as its end will never reach a hidden list.
    void onDisable() override;
    void onFrame() override;
    void onBeginDrag(const PointerEvent& event) override;
    void onDrag(const PointerEvent& event) override;
    void onEndDrag(const PointerEvent& event) override;

private:
    // Updates the allowed range from the sizes of the window and the content.
    bool measure();
    void apply();
    float toLocal(const PointerEvent& event) const;
    // Turns of the mouse wheel while the pointer is over the list.
    void scrollByWheel();
    ScrollMotion motion_;
    float restPosition_ = 0.0f;  // content anchored x at offset 0
};

}  // namespace engine
