#pragma once
// Where an interface element shows on the screen, as laid out now, and whether two such rects
// overlap: for tests of what covers what.
#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/ui_system.h"

namespace gametest {

// `local`: a rect in the element's own space (its rect when not given).
inline engine::UiRect screenRectOf(const engine::RectTransform& rt, const engine::UiRect& local) {
    const glm::vec2 a = engine::localPointToScreenPoint(rt.localToWorldMatrix(), local.min);
    const glm::vec2 b = engine::localPointToScreenPoint(rt.localToWorldMatrix(), local.max());
    return {glm::min(a, b), glm::abs(b - a)};
}

inline engine::UiRect screenRectOf(engine::UiSystem& ui, const engine::GameObject& object) {
    ui.updateLayout();
    const auto& rt = object.rectTransform<engine::RectTransform>();
    return screenRectOf(rt, ui.rectOf(rt));
}

inline bool overlap(const engine::UiRect& a, const engine::UiRect& b) {
    return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

}  // namespace gametest
