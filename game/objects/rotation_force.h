#pragma once
// RotationForce: spins a body by a torque kick every few seconds of game time, so that it keeps
// tumbling against its drag. With `random` the kick is drawn per object, each axis with its own
// sign.
#include <tuple>

#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "engine/core/routine.h"
#include "engine/physics/rigidbody.h"

namespace game {

class RotationForce : public engine::Behaviour {
public:
    engine::ForceMode forceType = engine::ForceMode::Acceleration;
    float forceInterval = 1.0f;  // game seconds between kicks
    glm::vec3 speed{0.0f};       // the torque; with `random`, the largest magnitude per axis
    bool random = false;
    glm::vec3 speedMin{0.0f};    // the smallest magnitude per axis with `random`
    engine::Wait wfs;            // the wait between kicks, made before the first frame
    engine::Ref<engine::Rigidbody> rb;

    static constexpr auto fields() {
        using engine::field;
        using R = RotationForce;
        return std::tuple{field("forceType", &R::forceType), field("forceInterval", &R::forceInterval),
                          field("speed", &R::speed), field("random", &R::random), field("speedMin", &R::speedMin)};
    }

    void onStart() override;

private:
    engine::Routine forceAdd();
};

}  // namespace game
