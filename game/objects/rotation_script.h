#pragma once
// RotationScript: turns a body about its own axes at a constant rate by kinematic rotation
// moves, so that it pushes what it touches. With `random` the rate is drawn per object, one sign
// for all three axes.
#include <tuple>

#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "engine/physics/rigidbody.h"

namespace game {

class RotationScript : public engine::Behaviour {
public:
    glm::vec3 speed{0.0f};  // degrees per second about the own x, y, z
    bool random = false;
    glm::vec3 speedMin{0.0f};
    engine::Ref<engine::Rigidbody> rb;

    static constexpr auto fields() {
        using engine::field;
        using R = RotationScript;
        return std::tuple{field("speed", &R::speed), field("random", &R::random), field("speedMin", &R::speedMin)};
    }

    void onStart() override;
    void onPhysicsStep() override;
};

}  // namespace game
