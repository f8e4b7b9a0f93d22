/*
 * Spins the gem on every physics step and, once the ball has touched it, shrinks and finally
 * destroys it. onTriggerEnter does the pick-up work and sets destroyed, which both blocks a second
 * pick-up and starts the shrinking in onPhysicsStep.
 */
#include "game/objects/gem.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/core/game_manager.h"
#include "game/core/layers.h"
#include "game/core/n_random.h"
#include "game/core/run_hud.h"
#include "game/core/run_state.h"
#include "game/objects/gem_particle_manager.h"

namespace game {

namespace {

// Turns an object about the world's up axis.
void turnAboutWorldUp(engine::Transform& transform, float degrees) {
    // Multiplying on the left turns about the world axis, so a tilted gem still spins around the
    // vertical.
    transform.setRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f)) * transform.rotation());
}

}  // namespace

void Gem::onCreate() {
    // Gems start at different angles.
    turnAboutWorldUp(transform(), static_cast<float>(nRandom::get(-180, 180)));
}

void Gem::onPhysicsStep() {
    const float step = engine()->time().deltaTime();
    turnAboutWorldUp(transform(), kSpinSpeed * step);
    if (!destroyed) return;
    // The factor applies per step, not per second: after ten steps about 0.11 of the size is left.
    transform().setLocalScale(transform().localScale() * 0.8f);
    destroyDuration -= step;
    if (destroyDuration <= 0.0f && !gameObject().isBeingDestroyed()) gameObject().destroy();
}

void Gem::onTriggerEnter(engine::Collider& other) {
    // Only the ball picks a gem up, once; a ball with several colliders enters several times.
    if (destroyed || other.gameObject().layer() != kBallLayer) return;
    if (GameManager* live = runStateOf(*this).main<GameManager>().get()) live->gems += 1;
    if (RunHud* hud = runStateOf(*this).hud()) hud->updateUI();
    if (runStateOf(*this).main<GemParticleManager>()) {
        const glm::vec3 here = transform().position();
        for (int i = 0; i < kParticleAmount; ++i) {
            engine::Ref<engine::Rigidbody> particle = runStateOf(*this).main<GemParticleManager>()->getParticle();
            if (!particle) continue;
            // GemParticle takes a jump of more than one unit, as from its parking place, for a
            // launch and then sets its own velocity.
            particle->setPosition(here);
            particle->setVelocity(glm::vec3(0.0f));
        }
    }
    if (audio_) audio_->play();
    destroyed = true;
}

}  // namespace game
