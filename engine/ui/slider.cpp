/*
 * Turns presses and drags into a value, and the value into anchors for the fill and the handle. A
 * pointer position becomes a fraction of the track, then a value in setValue(), which stores it,
 * redraws the parts and notifies listeners only on a change. value_ is also an authored field that
 * can hold an out-of-range number, so reads go through value(), which clamps it again.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/ui_system.h"

namespace engine {

float Slider::clampValue(float value) const {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN and both infinities become the lower limit, as clamping would let NaN through.
    if (!std::isfinite(value)) value = lo;
    value = std::clamp(value, lo, hi);
    return wholeNumbers ? std::round(value) : value;
}

void Slider::setValue(float value) {
    const float before = this->value();
    setValueWithoutNotify(value);
    // Compares the values after clamping and rounding: with whole numbers, going from 3 to 3.4
    // notifies nobody.
    if (this->value() == before) return;
    onValueChanged.invoke(this->value());
    invokeCalls(valueChangedCalls, gameObject(), UiCallValue{this->value()});
}

void Slider::setValueWithoutNotify(float value) {
    value_ = clampValue(value);
    showValue();
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero below.
    if (maxValue == minValue) return 0.0f;
    return std::clamp((value() - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float fraction) {
    setValue(minValue + (maxValue - minValue) * std::clamp(fraction, 0.0f, 1.0f));
}

namespace {

int axisOf(SliderDirection d) {
    return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft ? 0 : 1;
}
bool reversed(SliderDirection d) {
    return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}

}  // namespace

void Slider::showValue() {
    const int axis = axisOf(direction);
    const float t = normalizedValue();
    // Anchors inside the track: the fill from the start to the value, the handle at the value.
    if (RectTransform* fill = fillRect.get()) {
        glm::vec2 low = fill->anchorMin(), high = fill->anchorMax();
        // At a fraction of 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed. The anchors
        // across the axis keep their authored values.
        low[axis] = reversed(direction) ? 1.0f - t : 0.0f;
        high[axis] = reversed(direction) ? 1.0f : t;
        fill->setAnchorMin(low);
        fill->setAnchorMax(high);
    }
    if (RectTransform* handle = handleRect.get()) {
        const float at = reversed(direction) ? 1.0f - t : t;
        glm::vec2 low = handle->anchorMin(), high = handle->anchorMax();
        low[axis] = high[axis] = at;
        handle->setAnchorMin(low);
        handle->setAnchorMax(high);
    }
}

RectTransform* Slider::track() const {
    // The handle's parent takes precedence over the fill's; the slider's own rect serves when
    // neither part provides one.
    for (RectTransform* part : {handleRect.get(), fillRect.get()}) {
        if (!part) continue;
        GameObject* parent = part->gameObject().parent();
        if (parent && parent->hasRectTransform()) return &parent->rectTransform<RectTransform>();
    }
    return gameObject().hasRectTransform() ? &gameObject().rectTransform<RectTransform>() : nullptr;
}

void Slider::setFromPointer(const PointerEvent& event) {
    UiSystem* ui = UiSystem::of(gameObject());
    RectTransform* area = track();
    if (!ui || !area) return;
    glm::vec2 local;
    if (!ui->screenPointToLocalPoint(*area, event.position, local)) return;
    const UiRect rect = ui->rectOf(*area);
    const int axis = axisOf(direction);
    if (rect.size[axis] <= 0.0f) return;
    // The rect's minimum is subtracted because local points are measured from the pivot: with a
    // minimum of -100 and a size of 200, a press at 50 gives 0.75, or 0.25 when reversed. Dragging
    // past an end holds the value there.
    const float t = std::clamp((local[axis] - rect.min[axis]) / rect.size[axis], 0.0f, 1.0f);
    setNormalizedValue(reversed(direction) ? 1.0f - t : t);
}

void Slider::onEnable() { showValue(); }

void Slider::onPointerDown(const PointerEvent& event) {
    Selectable::onPointerDown(event);
    if (isInteractable()) setFromPointer(event);
}

void Slider::onDrag(const PointerEvent& event) {
    // Checked on each drag event, so a slider disabled while held stops following the pointer.
    if (isInteractable()) setFromPointer(event);
}

}  // namespace engine
