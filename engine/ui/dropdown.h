#pragma once
// Dropdown: a control that shows its chosen option; a click opens the list of options over
// everything else, and a click on an option chooses it (a click anywhere else just closes it).
#include <string>
#include <tuple>
#include <vector>

#include "engine/ui/selectable.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_call.h"
#include "engine/ui/ui_event.h"

namespace engine {

class UiText;
class UiMesh;

class Dropdown : public Selectable {
public:
    std::vector<std::string> options;
    Ref<UiText> captionText;             // shows the chosen option
    float itemHeight = 56.0f;            // local units; at least a fingertip
    glm::vec4 listColor{0.97f, 0.97f, 0.97f, 1.0f};
    glm::vec4 chosenColor{0.80f, 0.90f, 1.0f, 1.0f};
    glm::vec4 itemTextColor{0.15f, 0.15f, 0.2f, 1.0f};
    float cornerRadius = 10.0f;
    // The list opens below the control unless it would leave this element (the card the control
    // sits on; the screen when none): then above it, where it fits.
    Ref<RectTransform> listBounds;
    UiEvent<int> onValueChanged;
    std::vector<UiCall> valueChangedCalls;

    static constexpr auto fields() {
        return std::tuple_cat(selectableFields(),
                              std::tuple{field("options", &Dropdown::options), field("value", &Dropdown::value_),
                                         field("captionText", &Dropdown::captionText),
                                         field("itemHeight", &Dropdown::itemHeight),
                                         field("listColor", &Dropdown::listColor),
                                         field("chosenColor", &Dropdown::chosenColor),
                                         field("itemTextColor", &Dropdown::itemTextColor),
                                         field("cornerRadius", &Dropdown::cornerRadius),
                                         field("listBounds", &Dropdown::listBounds),
                                         field("onValueChanged", &Dropdown::valueChangedCalls)});
    }

    // The chosen option's index (0 when there are no options).
    int value() const { return clampValue(value_); }
    // Chooses an option (clamped to the list); the change event runs once when it changes.
    void setValue(int value);
    void setValueWithoutNotify(int value);
    // Shows the chosen option's text on the caption again (after changing `options`).
    void refreshShownValue();

    bool isExpanded() const { return expanded_; }
    void show();
    void hide();

    // The open list: its rect in this element's local units, and the option under a screen point (-1: none).
    UiRect listRect() const;
    int optionAt(glm::vec2 screenPoint) const;
    // Adds the open list's triangles (called by the UiSystem after every canvas).
    void populatePopup(UiMesh& mesh);

    void onEnable() override;
    void onDisable() override;
    void onPointerDown(const PointerEvent& event) override;
    void onPointerClick(const PointerEvent& event) override;

private:
    int clampValue(int value) const;
    int value_ = 0;
    bool expanded_ = false;
    std::vector<TextLayout> optionLayouts_;  // kept while the list shows, drawn anew each frame
};

}  // namespace engine
