#pragma once
// RandomColor: gives its renderer one colour of a list, picked before the first frame, through a
// property block of its own: the shared material is left as it is.
#include <tuple>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "engine/render/property_block.h"
#include "engine/render/renderer.h"

namespace game {

class RandomColor : public engine::Behaviour {
public:
    std::vector<glm::vec4> colors;
    engine::Ref<engine::Renderer> renderer_;  // none: the renderer on this object
    engine::PropertyBlock mpb;

    static constexpr auto fields() {
        return std::tuple{engine::field("colors", &RandomColor::colors), engine::field("_renderer", &RandomColor::renderer_)};
    }

    void onStart() override;
};

}  // namespace game
