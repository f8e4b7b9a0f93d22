/*
 * Picks phase, rate and amplitude once, then sets the body's rotation from the cosine of an
 * advancing phase.
 */
#include "game/objects/swing.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "game/core/n_random.h"

namespace game {

void Swing::onStart() {
    angle = nRandom::get(0.0f, pi2);
    speed = nRandom::get(minSpeed, maxSpeed);
    amplitude = nRandom::get(minAmplitude, maxAmplitude);
}

void Swing::onPhysicsStep() {
    angle += speed * engine()->time().deltaTime();
    // Cosine repeats after a full circle, so the wrap causes no jump and keeps the phase small.
    if (angle > pi2) angle -= pi2;
    if (!rb_) return;
    const engine::Transform* parent = transform().parent();
    const glm::quat base = parent ? parent->rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    // With an amplitude of 40, phase 0 gives 40 degrees, a quarter circle 0 and a half circle -40.
    const float degrees = std::cos(angle) * amplitude;
    rb_->moveRotation(base * glm::angleAxis(glm::radians(degrees), glm::vec3(1.0f, 0.0f, 0.0f)));
}

}  // namespace game
