#include "game/objects/explosion.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace game {

namespace {
// Pushing ends when the life left falls below this: the first 0.2 s of the 2 s.
constexpr float kPushUntil = 0.9f;
constexpr float kUpwardsModifier = 0.2f;
}  // namespace

void Explosion::onCreate() {
    time = 1.0f;
    matBlock.clear();
}

void Explosion::onPhysicsStep() {
    time -= 0.5f * engine()->time().deltaTime();
    if (time < 0.0f) {
        if (!gameObject().isBeingDestroyed()) gameObject().destroy();
        return;
    }
    scale = std::pow(1.0f - time, 0.3f) * distance;
    transform().setLocalScale(glm::vec3(scale));
    matBlock.setFloat("_T", time);
    if (renderer_) renderer_->setPropertyBlock(matBlock);
}

// The step a collider comes in counts as a step it stays: one push per step per collider.
void Explosion::onTriggerEnter(engine::Collider& other) { push(other); }

void Explosion::onTriggerStay(engine::Collider& other) { push(other); }

void Explosion::push(engine::Collider& other) {
    if (time < kPushUntil) return;
    engine::Rigidbody* body = other.attachedRigidbody();
    if (!body || distance <= 0.0f) return;
    const glm::vec3 centre = transform().position();
    const float d = glm::distance(centre, other.transform().position());
    const float falloff = std::max(1.0f - d / distance, 0.0f);
    body->addExplosionForce(force * engine()->time().fixedDeltaTime() * falloff, centre, distance, kUpwardsModifier,
                            engine::ForceMode::Impulse);
}

}  // namespace game
