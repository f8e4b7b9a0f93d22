#pragma once
// Button: a control that raises its click event when a finger goes down and up on it.
#include <tuple>

#include "engine/ui/selectable.h"
#include "engine/ui/ui_call.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Button : public Selectable {
public:
    // Listeners added by code; removeAllListeners() clears them (authored calls stay).
    UiEvent<> onClick;
    // Calls authored in content, made after the code's listeners.
    std::vector<UiCall> clickCalls;

    static constexpr auto fields() {
        return std::tuple_cat(selectableFields(), std::tuple{field("onClick", &Button::clickCalls)});
    }

    // Clicks as a finger would (tests, keyboard shortcuts); nothing when not interactable.
    void press();
    void onPointerClick(const PointerEvent& event) override;
};

}  // namespace engine
