/*
 * Draws a signed turning rate once at start and applies it on each physics step; the static
 * direction and counter pass from wheel to wheel.
 */
#include "game/objects/metall_wheel.h"

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "game/core/n_random.h"

namespace game {

void MetallWheel::onStart() {
    if (firstInstance) {
        // The top is exclusive: a draw of 0 gives -1, 1 gives +1.
        direction = nRandom::get(0, 2) * 2 - 1;
        instanceCounter = nRandom::get(1, 3);
        firstInstance = false;
    }
    const float x = nRandom::get(speedMin.x, speed.x);
    const float y = nRandom::get(speedMin.y, speed.y);
    const float z = nRandom::get(speedMin.z, speed.z);
    speed = glm::vec3(x, y, z) * static_cast<float>(direction);
    instanceCounter -= 1;
    if (instanceCounter <= 0) {
        direction = -direction;
        instanceCounter = nRandom::get(1, 3);
    }
}

void MetallWheel::onPhysicsStep() {
    if (!rb) return;
    const float dt = engine()->time().deltaTime();
    // Multiplying on the right turns the body about its own axes.
    rb->moveRotation(rb->transform().rotation() * engine::quatFromEuler(speed * dt));
}

}  // namespace game
