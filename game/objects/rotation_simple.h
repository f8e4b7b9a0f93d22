#pragma once
// RotationSimple: turns its object about its own axes at a constant rate, for pieces without a
// body (decoration).
#include <tuple>

#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"

namespace game {

class RotationSimple : public engine::Behaviour {
public:
    glm::vec3 speed{0.0f};  // degrees per second

    static constexpr auto fields() { return std::tuple{engine::field("speed", &RotationSimple::speed)}; }

    void onPhysicsStep() override;
};

}  // namespace game
