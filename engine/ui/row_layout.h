#pragma once
// RowLayout: lines up the active children of its element from left to right, each at its own
// width, `spacing` apart and vertically centred; with `fitWidth` the element grows or shrinks to
// hold them. Children cloned into a list at run time take their places without code.
#include <tuple>

#include "engine/core/fields.h"

namespace engine {

class GameObject;

class RowLayout : public Behaviour {
public:
    float padding = 0.0f;  // before the first child and, with fitWidth, after the last
    float spacing = 0.0f;
    bool fitWidth = false;

    static constexpr auto fields() {
        return std::tuple{field("padding", &RowLayout::padding), field("spacing", &RowLayout::spacing),
                          field("fitWidth", &RowLayout::fitWidth)};
    }

    // Places the children (the UiSystem calls this before laying them out).
    void arrange();
};

}  // namespace engine
