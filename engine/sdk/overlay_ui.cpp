/*
 * Creates the objects of the overlay screens, each positioned by a Placement. All builders go
 * through placed(), and a button is a box with a Button component and a label filling it. Start
 * with overlayCanvas, since the other builders need a parent that already belongs to a scene.
 */
#include "engine/sdk/overlay_ui.h"

#include "engine/core/rect_transform.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_text.h"

namespace engine::sdk {

namespace {

GameObject& placed(Scene& scene, GameObject* parent, const std::string& name, const Placement& placement) {
    GameObject& object = scene.createObject(name, parent, true);
    auto& rect = object.rectTransform<RectTransform>();
    rect.setAnchorMin(placement.anchorMin);
    rect.setAnchorMax(placement.anchorMax);
    rect.setPivot(placement.pivot);
    rect.setAnchoredPosition(placement.position);
    // With equal anchors this is the element's size; with stretched anchors it is added to the
    // parent's span, so 0 fills it and a negative value leaves a margin.
    rect.setSizeDelta(placement.size);
    return object;
}

}  // namespace

GameObject& overlayCanvas(Scene& scene, const std::string& name, int order) {
    GameObject& root = placed(scene, nullptr, name, Placement::fill());
    root.addComponent<Canvas>().sortOrder = order;
    return root;
}

GameObject& overlayBox(GameObject& parent, const std::string& name, const Placement& placement, glm::vec4 colour,
                       ImageShape shape) {
    GameObject& box = placed(*parent.scene(), &parent, name, placement);
    auto& image = box.addComponent<UiImage>();
    image.color = colour;
    image.shape = shape;
    return box;
}

UiText& overlayLabel(GameObject& parent, const std::string& name, const std::string& text, const Placement& placement,
                     float fontSize, glm::vec4 colour) {
    GameObject& object = placed(*parent.scene(), &parent, name, placement);
    auto& label = object.addComponent<UiText>();
    label.text = text;
    label.fontSize = fontSize;
    label.color = colour;
    return label;
}

Button& overlayButton(GameObject& parent, const std::string& name, const std::string& text, const Placement& placement,
                      glm::vec4 colour, std::function<void()> onClick) {
    GameObject& box = overlayBox(parent, name, placement, colour);
    auto& button = box.addComponent<Button>();
    button.onClick.addListener(std::move(onClick));
    // The font follows the height, 28.8 for a button 64 high, so the placement needs a fixed
    // height: a stretched one with size 0 would give text of size 0.
    overlayLabel(box, "Label", text, Placement::fill(), placement.size.y * 0.45f);
    return button;
}

}  // namespace engine::sdk
