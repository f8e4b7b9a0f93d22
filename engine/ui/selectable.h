#pragma once
// Selectable: the shared part of the controls (button, toggle, slider, drop-down): whether it
// takes input, and the visible feedback while a finger holds it — a darker tint on its target
// graphic and a slight shrink of the whole control.
#include <glm/glm.hpp>

#include <tuple>

#include "engine/core/fields.h"
#include "engine/ui/graphic.h"

namespace engine {

class Selectable : public Behaviour {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;          // none: the graphic on the control's own object
    glm::vec4 normalColor{1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float pressedScale = 0.94f;          // size while held, around the control's centre

    // The authored fields every control shares; each control adds its own to these.
    static constexpr auto selectableFields() {
        return std::tuple{field("interactable", &Selectable::interactable),
                          field("targetGraphic", &Selectable::targetGraphic),
                          field("normalColor", &Selectable::normalColor),
                          field("pressedColor", &Selectable::pressedColor),
                          field("disabledColor", &Selectable::disabledColor),
                          field("pressedScale", &Selectable::pressedScale)};
    }

    bool isPressed() const { return pressCount_ > 0; }
    // True when a press should do something now.
    bool isInteractable() const { return interactable && isActiveAndEnabled(); }
    // Puts the tint for the current state on the target graphic.
    void applyLook();

    void onPointerDown(const PointerEvent& event) override;
    void onPointerUp(const PointerEvent& event) override;
    void onDisable() override;

private:
    int pressCount_ = 0;
};

}  // namespace engine
