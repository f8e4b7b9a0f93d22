/*
 * Every way of scrolling ends in the same place: the offset held by motion_ is changed, then
 * apply() writes it to the content's anchored x on top of restPosition_. Entry points that move
 * the content call measure() first, to refresh that rest position and the allowed range, and give
 * up when it returns false. onDrag() is the exception and works with the values measured before
 * it.
 */
#include "engine/ui/scroll_list.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/ui_system.h"

namespace engine {

bool ScrollList::measure() {
    UiSystem* ui = UiSystem::of(gameObject());
    RectTransform* items = content.get();
    if (!ui || !items) return false;
    GameObject* holder = items->gameObject().parent();
    if (!holder || !holder->hasRectTransform()) return false;
    // The window is the rect of the content's parent: this list, or a viewport inside it.
    const UiRect window = ui->rectOf(holder->rectTransform<RectTransform>());
    const UiRect own = ui->rectOf(*items);
    const float scale = items->localScale().x;
    const float left = layoutPivotPosition(window, rectAnchorsOf(*items)).x + own.min.x * scale;
    const float width = own.size.x * std::abs(scale);
    // The current anchored x is also contained in `left`, so it cancels out and scrolling does not
    // shift the rest position. With an anchored x of 20, `left` at -150 and the window starting at
    // -100, it is 70.
    restPosition_ = items->anchoredPosition().x + (window.min.x - left);
    // A 300-unit window on 500 units of content allows -200 to 0; content that fits gets 0 to 0.
    // The lower bound is never above 0, which the clamps in reveal() and scrollByWheel() need.
    motion_.setRange(std::min(0.0f, window.size.x - width), 0.0f);
    motion_.setViewSize(window.size.x);
    motion_.inertia = inertia;
    motion_.decelerationRate = decelerationRate;
    motion_.elasticity = elasticity;
    // Someone placed the content by hand (a menu resetting its list): continue from there.
    const float shown = items->anchoredPosition().x - restPosition_;
    // Setting the offset also stops the motion, so the tolerance keeps float rounding from ending
    // a glide.
    if (std::abs(shown - motion_.offset()) > 1e-3f && !motion_.dragging()) motion_.setOffset(shown);
    return true;
}

void ScrollList::apply() {
    if (RectTransform* items = content.get())
        items->setAnchoredPosition({restPosition_ + motion_.offset(), items->anchoredPosition().y});
}

void ScrollList::setOffset(float offset) {
    if (!measure()) return;
    motion_.setOffset(offset);
    apply();
}

void ScrollList::advance(float seconds) {
    if (!measure()) return;
    motion_.step(seconds);
    apply();
}

void ScrollList::reveal(const RectTransform& item, float margin) {
    UiSystem* ui = UiSystem::of(gameObject());
    if (!ui || !measure()) return;
    ui->updateLayout();
    const GameObject* holder = content->gameObject().parent();
    // The item's horizontal extent in the window's own units, as laid out now.
    const glm::mat4 toWindow = holder->transform().worldToLocalMatrix() * item.localToWorldMatrix();
    const UiRect local = ui->rectOf(item);
    const float a = (toWindow * glm::vec4(local.min, 0.0f, 1.0f)).x;
    const float b = (toWindow * glm::vec4(local.max(), 0.0f, 1.0f)).x;
    const UiRect window = ui->rectOf(holder->rectTransform<RectTransform>());
    const float left = std::min(a, b) - margin, right = std::max(a, b) + margin;
    float shift = 0.0f;
    // Content too wide for the window is aligned by its left edge. For a window from 0 to 300, an
    // item from 280 to 360 and a margin of 16, `right` is 376 and the shift -76.
    if (right - left > window.size.x || left < window.min.x)
        shift = window.min.x - left;
    else if (right > window.max().x)
        shift = window.max().x - right;
    if (shift == 0.0f) return;
    motion_.setOffset(std::clamp(motion_.offset() + shift, motion_.minOffset(), 0.0f));
    apply();
    ui->updateLayout();
}

void ScrollList::scrollByWheel() {
    Engine* e = engine();
    const Input* input = e ? e->service<Input>() : nullptr;
    UiSystem* ui = UiSystem::of(gameObject());
    if (!input || !ui || motion_.dragging()) return;
    const glm::vec2 wheel = input->wheelDelta();
    // A vertical wheel scrolls a sideways list too: most mice have no other.
    const float notches = wheel.x != 0.0f ? wheel.x : -wheel.y;
    if (notches == 0.0f) return;
    bool over = false;
    // Walks up from the object hit, so that pointing at an item inside the list counts as well.
    for (const GameObject* o = ui->raycast(input->mousePosition()); o && !over; o = o->parent()) over = o == &gameObject();
    if (!over || !measure()) return;
    motion_.setOffset(std::clamp(motion_.offset() - notches * wheelStep, motion_.minOffset(), 0.0f));
    apply();
}

float ScrollList::toLocal(const PointerEvent& event) const {
    const RectTransform* items = content.get();
    const GameObject* holder = items ? items->gameObject().parent() : nullptr;
    if (!holder) return 0.0f;
    // Screen pixels per window unit along x: at 2, a delta of 10 pixels moves the content 5 units.
    // Zero scale gives no movement instead of a division by zero.
    const float pixels = glm::length(glm::vec2(holder->transform().localToWorldMatrix()[0]));
    return pixels > 0.0f ? event.delta.x / pixels : 0.0f;
}

void ScrollList::onEnable() { measure(); }

void ScrollList::onDisable() {
    if (motion_.dragging()) motion_.endDrag();
}

void ScrollList::onFrame() {
    // Real time: lists keep gliding in menus shown while the game is paused.
    scrollByWheel();
    if (Engine* e = engine()) advance(e->time().unscaledDeltaTime());
}

void ScrollList::onBeginDrag(const PointerEvent& event) {
    if (!measure()) return;
    motion_.beginDrag();
    motion_.drag(toLocal(event));
    apply();
}

void ScrollList::onDrag(const PointerEvent& event) {
    motion_.drag(toLocal(event));
    apply();
}

void ScrollList::onEndDrag(const PointerEvent&) { motion_.endDrag(); }

}  // namespace engine
