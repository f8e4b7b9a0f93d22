#pragma once
// ProceduralTerrain: keeps the ground near a moving target by jumping it in whole grid cells (its
// mesh repeats every cell, so a jump does not show) and hands the total jump to the terrain's
// material as "_X" and "_Z", so that its colour pattern stays put in the world.
#include <memory>
#include <tuple>

#include <glm/vec2.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "engine/render/material.h"

namespace game {

class ProceduralTerrain : public engine::Behaviour {
public:
    std::shared_ptr<engine::Material> material;  // receives "_X" and "_Z"
    engine::Ref<engine::Transform> target;
    glm::vec2 offset{0.0f};  // total jump: x along world x, y along world z
    static constexpr float gridSize = 12.904f;

    static constexpr auto fields() {
        return std::tuple{engine::field("material", &ProceduralTerrain::material), engine::field("target", &ProceduralTerrain::target)};
    }

    // Both values truncated towards zero to whole multiples of `step`.
    static glm::vec2 floor(float x, float y, float step);

    void onPhysicsStep() override;
};

}  // namespace game
