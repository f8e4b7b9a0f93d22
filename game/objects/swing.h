#pragma once
// Swing: a body that swings like a pendulum about its parent's x axis, between +amplitude and
// -amplitude degrees, from a random phase.
#include <tuple>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "engine/physics/rigidbody.h"

namespace game {

class Swing : public engine::Behaviour {
public:
    static constexpr float pi2 = 6.2831855f;

    float minAmplitude = 30.0f;  // degrees
    float maxAmplitude = 50.0f;
    float minSpeed = 0.5f;  // phase rate, radians per second
    float maxSpeed = 1.0f;
    engine::Ref<engine::Rigidbody> rb_;

    float angle = 0.0f;  // current phase, radians in [0, 2 pi]
    float speed = 0.0f;
    float amplitude = 0.0f;

    static constexpr auto fields() {
        using engine::field;
        using S = Swing;
        return std::tuple{field("minAmplitude", &S::minAmplitude), field("maxAmplitude", &S::maxAmplitude),
                          field("minSpeed", &S::minSpeed), field("maxSpeed", &S::maxSpeed), field("_rb", &S::rb_)};
    }

    void onStart() override;
    void onPhysicsStep() override;
};

}  // namespace game
