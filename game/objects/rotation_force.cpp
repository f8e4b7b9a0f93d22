#include "game/objects/rotation_force.h"

#include "engine/core/game_object.h"
#include "game/core/n_random.h"

namespace game {

void RotationForce::onStart() {
    rb = gameObject().getComponent<engine::Rigidbody>();
    if (random) {
        // Magnitudes straight from the generator; each sign from a re-seeded draw of its own.
        engine::Random& generator = nRandom::generator();
        for (int axis = 0; axis < 3; ++axis) {
            const float magnitude = generator.range(speedMin[axis], speed[axis]);
            const float sign = static_cast<float>(2 * nRandom::get(0, 2) - 1);
            speed[axis] = magnitude * sign;
        }
    }
    wfs = engine::gameSeconds(forceInterval);
    startRoutine(forceAdd());
}

engine::Routine RotationForce::forceAdd() {
    while (true) {
        if (rb) rb->addTorque(speed, forceType);
        co_await wfs;
    }
}

}  // namespace game
