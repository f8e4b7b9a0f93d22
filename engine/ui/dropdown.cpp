/*
 * Keeps a chosen index for a list of options and runs the popup list that changes it. A click
 * calls show(), which registers the control as a popup with the UiSystem. The next click goes
 * through optionAt(), hide() and setValue(). Drawing and hit testing both take their geometry from
 * listRect(), so the rows on screen and the rows that react stay the same. Reads of the index go
 * through clampValue(), so `options` may be changed at any time; the caption then needs
 * refreshShownValue().
 */
#include "engine/ui/dropdown.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/font.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/shape_mesh.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_fonts.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"

namespace engine {

// The empty case must return first, because std::clamp with an upper bound of -1 is undefined. If
// value_ is 4 and the options shrink to three, this gives 2.
int Dropdown::clampValue(int value) const {
    if (options.empty()) return 0;
    return std::clamp(value, 0, static_cast<int>(options.size()) - 1);
}

// Compares clamped values before and after: with three options and value 2, setValue(9) ends at 2
// again and notifies nobody.
void Dropdown::setValue(int value) {
    const int before = this->value();
    setValueWithoutNotify(value);
    if (this->value() == before) return;
    onValueChanged.invoke(this->value());
    // The value is read again here, so if an onValueChanged listener chose another option, these
    // calls carry the newer one.
    invokeCalls(valueChangedCalls, gameObject(), UiCallValue{this->value()});
}

void Dropdown::setValueWithoutNotify(int value) {
    value_ = clampValue(value);
    refreshShownValue();
}

void Dropdown::refreshShownValue() {
    if (UiText* caption = captionText.get())
        caption->text = options.empty() ? std::string() : options[static_cast<std::size_t>(value())];
}

void Dropdown::show() {
    if (expanded_ || !isInteractable()) return;
    UiSystem* ui = UiSystem::of(gameObject());
    if (!ui) return;
    // Set only once a UiSystem is found; without one the control stays closed and can be tried
    // again.
    expanded_ = true;
    ui->openPopup(*this);
}

void Dropdown::hide() {
    if (!expanded_) return;
    // Cleared before closePopup(), so a nested call to hide() returns at once.
    expanded_ = false;
    if (UiSystem* ui = UiSystem::of(gameObject())) ui->closePopup(*this);
}

UiRect Dropdown::listRect() const {
    UiSystem* ui = UiSystem::of(gameObject());
    if (!ui || !gameObject().hasRectTransform()) return {};
    const auto& rt = gameObject().rectTransform<RectTransform>();
    const UiRect own = ui->rectOf(rt);
    // An empty list still takes the height of one row.
    const float height = itemHeight * static_cast<float>(std::max<std::size_t>(options.size(), 1));
    // With y up, a control at y 300 with height 50 and three rows of 56 gets a list from 132 to
    // 300 below, or from 350 to 518 above.
    const UiRect below{{own.min.x, own.min.y - height}, {own.size.x, height}};
    const UiRect above{{own.min.x, own.max().y}, {own.size.x, height}};
    // The lowest and highest screen heights the list may reach.
    float floor = 0.0f, ceiling = ui->screenSize().y;
    // The bounds have their own transform, so their edges are compared in screen pixels, not in
    // local units.
    if (const RectTransform* bounds = listBounds.get()) {
        const UiRect area = ui->rectOf(*bounds);
        floor = localPointToScreenPoint(bounds->localToWorldMatrix(), area.min).y;
        ceiling = localPointToScreenPoint(bounds->localToWorldMatrix(), area.max()).y;
    }
    const glm::mat4& toScreen = rt.localToWorldMatrix();
    const float bottom = localPointToScreenPoint(toScreen, below.min).y;
    const float top = localPointToScreenPoint(toScreen, above.max()).y;
    if (bottom >= floor) return below;
    // Above when it fits there; when neither side does, the side with more room.
    return top <= ceiling || ceiling - top > bottom - floor ? above : below;
}

int Dropdown::optionAt(glm::vec2 screenPoint) const {
    if (!gameObject().hasRectTransform()) return -1;
    glm::vec2 local;
    if (!engine::screenPointToLocalPoint(gameObject().rectTransform<RectTransform>().localToWorldMatrix(),
                                         screenPoint, local))
        return -1;
    const UiRect list = listRect();
    if (options.empty() || !list.contains(local)) return -1;
    // Rows count down from the top edge: with the top at 300 and rows of 56, y 200 gives 100 / 56,
    // so row 1. The bottom edge, 132, would give 3, which the clamp brings back to 2.
    const int fromTop = static_cast<int>((list.max().y - local.y) / itemHeight);
    return std::clamp(fromTop, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::populatePopup(UiMesh& mesh) {
    if (!gameObject().hasRectTransform()) return;
    const glm::mat4& toScreen = gameObject().rectTransform<RectTransform>().localToWorldMatrix();
    const UiRect list = listRect();
    const float pad = std::min(cornerRadius, list.size.y * 0.25f);
    mesh.setState(nullptr, false, {});
    addRoundedRect(mesh, toScreen, {list.min + glm::vec2(0, -4), list.size}, cornerRadius, {0, 0, 0, 0.18f});
    addRoundedRect(mesh, toScreen, list, cornerRadius, listColor);
    if (!options.empty()) {
        // Lower edge of the chosen row: top 300, rows of 56 and value 1 give 188, so the row spans
        // 188 to 244.
        const float top = list.max().y - itemHeight * static_cast<float>(value() + 1);
        addRoundedRect(mesh, toScreen, {{list.min.x + 4, top + 2}, {list.size.x - 8, itemHeight - 4}},
                       std::max(cornerRadius - 4, 0.0f), chosenColor);
    }
    const UiText* caption = captionText.get();
    std::shared_ptr<Font> face = FontLibrary::get(caption ? caption->font : std::string());
    if (!face) return;
    TextSettings settings;
    settings.fontSize = caption ? caption->fontSize : itemHeight * 0.5f;
    settings.alignment = TextAnchor::MiddleLeft;
    settings.wrap = false;
    settings.pixelsPerUnit = pixelsPerUnit(toScreen);
    // Only grows; layouts beyond the current option count are left alone, as both loops stop at
    // options.size().
    if (optionLayouts_.size() < options.size()) optionLayouts_.resize(options.size());
    for (std::size_t i = 0; i < options.size(); ++i) {
        const UiRect item{{list.min.x + pad + 8, list.max().y - itemHeight * static_cast<float>(i + 1)},
                          {list.size.x - 2 * (pad + 8), itemHeight}};
        layoutText(*face, options[i], item, settings, optionLayouts_[i]);
    }
    // Fetched after all rows are laid out, since glyphs enter the atlas on demand. The quads of
    // all rows then share this one state.
    mesh.setState(UiFonts::atlasTexture(*face), false, {});
    for (std::size_t i = 0; i < options.size(); ++i)
        for (const PlacedGlyph& g : optionLayouts_[i].glyphs) addQuad(mesh, toScreen, g.rect, itemTextColor, g.uv);
}

// The "value" field is bound straight to value_, past the setters, so the caption is brought in
// line here.
void Dropdown::onEnable() { refreshShownValue(); }

void Dropdown::onDisable() {
    Selectable::onDisable();
    // A disabled control must not leave its list open as a popup.
    hide();
}

void Dropdown::onPointerDown(const PointerEvent& event) {
    // While open, a press anywhere belongs to the list; the control itself does not look held.
    if (!expanded_) Selectable::onPointerDown(event);
}

void Dropdown::onPointerClick(const PointerEvent& event) {
    if (!expanded_) {
        show();
        return;
    }
    // The option is looked up first, and the list is closed before setValue(), so listeners
    // already see isExpanded() as false. A click outside the list gives -1 and only closes it.
    const int chosen = optionAt(event.position);
    hide();
    if (chosen >= 0) setValue(chosen);
}

}  // namespace engine
