/*
 * Draws a rate once in onStart, signed by a direction shared through the run state, then turns the
 * body by it on each physics step.
 */
#include "game/objects/metal_wheel.h"

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "game/core/n_random.h"
#include "game/core/run_state.h"

namespace game {

void MetalWheel::onStart() {
    RunState& run = runStateOf(*this);
    if (!run.wheelsStarted) {
        // The upper bound is exclusive, so a draw of 0 or 1 becomes -1 or 1.
        run.wheelDirection = nRandom::get(0, 2) * 2 - 1;
        run.wheelsUntilFlip = nRandom::get(1, 3);
        run.wheelsStarted = true;
    }
    const float x = nRandom::get(speedMin.x, speed.x);
    const float y = nRandom::get(speedMin.y, speed.y);
    const float z = nRandom::get(speedMin.z, speed.z);
    // From here on speed holds the drawn, signed rate instead of the upper bound.
    speed = glm::vec3(x, y, z) * static_cast<float>(run.wheelDirection);
    run.wheelsUntilFlip -= 1;
    if (run.wheelsUntilFlip <= 0) {
        run.wheelDirection = -run.wheelDirection;
        run.wheelsUntilFlip = nRandom::get(1, 3);
    }
}

void MetalWheel::onPhysicsStep() {
    if (!rb) return;
    const float dt = engine()->time().deltaTime();
    rb->moveRotation(rb->transform().rotation() * engine::quatFromEuler(speed * dt));
}

}  // namespace game
