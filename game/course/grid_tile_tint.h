#pragma once
// GridTileTint: gives each course piece its own shade, so that a field of equal tiles does not
// look stamped: one colour of a palette, a little lighter or darker, set on a renderer's
// property block when the piece is created.
#include <tuple>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "engine/render/renderer.h"

namespace game {

class GridTileTint : public engine::Behaviour {
public:
    engine::Ref<engine::Renderer> target;  // the renderer to tint
    std::vector<glm::vec4> palette;        // colours to choose from, equally likely
    float brightnessRange = 0.06f;         // ± change of brightness on top of the colour

    static constexpr auto fields() {
        return std::tuple{engine::field("target", &GridTileTint::target), engine::field("palette", &GridTileTint::palette),
                          engine::field("brightnessRange", &GridTileTint::brightnessRange)};
    }

    void onCreate() override;
};

}  // namespace game
