#pragma once
// MetalWheel: a body turning at a random constant rate. Wheels started one after the other turn
// the same way in runs of one or two, then the other way; the run is shared by all wheels for
// the whole program run (in the run state).
#include <tuple>

#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "engine/physics/rigidbody.h"

namespace game {

class MetalWheel : public engine::Behaviour {
public:
    glm::vec3 speed{0.0f};     // per axis the fastest rate, degrees per second; the drawn rate after start
    glm::vec3 speedMin{0.0f};  // per axis the slowest rate
    engine::Ref<engine::Rigidbody> rb;

    static constexpr auto fields() {
        using engine::field;
        return std::tuple{field("speed", &MetalWheel::speed), field("speedMin", &MetalWheel::speedMin),
                          field("rb", &MetalWheel::rb)};
    }

    void onStart() override;
    void onPhysicsStep() override;
};

}  // namespace game
