#pragma once
// Slider: a value between a minimum and a maximum, set by pressing or dragging along the
// slider; a fill and a handle show it.
#include <tuple>

#include "engine/core/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_call.h"
#include "engine/ui/ui_event.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    // The fill stretches from the start to the value; the handle sits at the value. Both are
    // placed inside their parent's rect (the track), which is also where a press is measured.
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    UiEvent<float> onValueChanged;
    std::vector<UiCall> valueChangedCalls;

    static constexpr auto fields() {
        return std::tuple_cat(selectableFields(),
                              std::tuple{field("minValue", &Slider::minValue).notAbove("maxValue"), field("maxValue", &Slider::maxValue),
                                         field("wholeNumbers", &Slider::wholeNumbers),
                                         field("direction", &Slider::direction), field("value", &Slider::value_),
                                         field("fillRect", &Slider::fillRect), field("handleRect", &Slider::handleRect),
                                         field("onValueChanged", &Slider::valueChangedCalls)});
    }

    float value() const { return clampValue(value_); }
    // Sets the value (clamped, rounded for whole numbers); the change event runs once when the
    // shown value actually changes.
    void setValue(float value);
    void setValueWithoutNotify(float value);
    // The value as a fraction of the range, 0..1.
    float normalizedValue() const;
    void setNormalizedValue(float fraction);

    void onEnable() override;
    void onPointerDown(const PointerEvent& event) override;
    void onDrag(const PointerEvent& event) override;

private:
    float clampValue(float value) const;
    void showValue();
    void setFromPointer(const PointerEvent& event);
    RectTransform* track() const;
    float value_ = 0.0f;
};

}  // namespace engine
