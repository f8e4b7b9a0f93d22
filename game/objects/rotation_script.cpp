/*
 * Draws an optional random turning rate once at the start, then applies it as a small rotation on
 * every physics step.
 */
#include "game/objects/rotation_script.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/core/n_random.h"

namespace game {

void RotationScript::onStart() {
    rb = gameObject().getComponent<engine::Rigidbody>();
    if (random) {
        const glm::vec3 magnitude(nRandom::get(speedMin.x, speed.x), nRandom::get(speedMin.y, speed.y),
                                  nRandom::get(speedMin.z, speed.z));
        const float sign = static_cast<float>(2 * nRandom::get(0, 2) - 1);
        // Overwrites the configured maximum: from here on speed holds the signed rate that the
        // physics step uses.
        speed = magnitude * sign;
    }
}

void RotationScript::onPhysicsStep() {
    const glm::quat turn = engine::quatFromEuler(speed * engine()->time().deltaTime());
    if (rb) {
        // Multiplying on the right applies the turn about the body's own axes, not the world's.
        rb->moveRotation(rb->rotation() * turn);
    } else {
        // Without a body the object still turns, only without pushing.
        transform().setRotation(transform().rotation() * turn);
    }
}

}  // namespace game
