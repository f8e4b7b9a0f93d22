#pragma once
// Toggle: an on/off switch; a click flips it and its checkmark graphic shows the state.
#include <tuple>

#include "engine/ui/selectable.h"
#include "engine/ui/ui_call.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Toggle : public Selectable {
public:
    Ref<GameObject> checkmark;           // shown while on
    UiEvent<bool> onValueChanged;
    std::vector<UiCall> valueChangedCalls;

    static constexpr auto fields() {
        return std::tuple_cat(selectableFields(),
                              std::tuple{field("isOn", &Toggle::isOn_), field("checkmark", &Toggle::checkmark),
                                         field("onValueChanged", &Toggle::valueChangedCalls)});
    }

    bool isOn() const { return isOn_; }
    // Sets the state; the change event runs once when it actually changes.
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);

    void onEnable() override;
    void onPointerClick(const PointerEvent& event) override;

private:
    void showState();
    bool isOn_ = true;
};

}  // namespace engine
