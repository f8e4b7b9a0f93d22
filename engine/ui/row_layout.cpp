#include "engine/ui/row_layout.h"

#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"

namespace engine {

void RowLayout::arrange() {
    GameObject& owner = gameObject();
    float x = padding;
    bool any = false;
    for (const auto& child : owner.children()) {
        if (!child->activeSelf() || !child->hasRectTransform()) continue;
        auto& rt = child->rectTransform<RectTransform>();
        rt.setAnchors(glm::vec2(0.0f, 0.5f));
        const float width = rt.sizeDelta().x;
        rt.setAnchoredPosition({x + rt.pivot().x * width, 0.0f});
        x += width + spacing;
        any = true;
    }
    if (fitWidth && owner.hasRectTransform()) {
        auto& own = owner.rectTransform<RectTransform>();
        // Only a rect that does not stretch sideways has a width of its own to set.
        if (own.anchorMin().x == own.anchorMax().x) own.setSizeDelta({(any ? x - spacing : x) + padding, own.sizeDelta().y});
    }
}

}  // namespace engine
