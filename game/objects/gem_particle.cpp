#include "game/objects/gem_particle.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/engine.h"
#include "engine/physics/rigidbody.h"
#include "game/core/n_random.h"
#include "game/core/run_state.h"

namespace game {

namespace {

// A particle that moved further than this in one physics step was put somewhere by a gem.
constexpr float kLaunchJump = 1.0f;
// Parked particles sit far below every course; anything above this depth is on the course.
constexpr float kParkDepth = -500.0f;

}  // namespace

void GemParticle::onCreate() {
    if (visual) visualScale_ = visual->localScale();
    // Idle from the start: the pool parks all of its particles at one point, where bodies that
    // took part in the simulation would push each other apart.
    if (auto* body = gameObject().getComponent<engine::Rigidbody>()) body->setKinematic(true);
}

glm::vec3 GemParticle::coursePosition() const { return runStateOf(*this).toCourse(transform().position()); }

void GemParticle::onPhysicsStep() {
    // Course coordinates, so that a floating-origin shift is not taken for a launch.
    const glm::vec3 here = coursePosition();
    const bool jumped = seen_ && glm::distance(here, lastCoursePosition_) > kLaunchJump;
    const bool onCourse = transform().position().y > kParkDepth;
    seen_ = true;
    if (jumped && onCourse) launch();

    if (flying_) {
        age_ += engine()->time().deltaTime();
        if (age_ > lifetime) {
            const float left = fadeTime > 0.0f ? 1.0f - (age_ - lifetime) / fadeTime : 0.0f;
            if (left <= 0.0f)
                park();
            else if (visual)
                visual->setLocalScale(visualScale_ * left);
        }
    }
    lastCoursePosition_ = coursePosition();
}

void GemParticle::launch() {
    flying_ = true;
    age_ = 0.0f;
    if (visual) visual->setLocalScale(visualScale_);
    auto* body = gameObject().getComponent<engine::Rigidbody>();
    if (!body) return;
    body->setKinematic(false);
    body->setUseGravity(true);
    // The six particles of a pick-up start at one point; the kick spreads them into a burst.
    const glm::vec3 kick{nRandom::get(-burstSpeed.x, burstSpeed.x), burstSpeed.y * nRandom::get(0.5f, 1.0f),
                         nRandom::get(-burstSpeed.z, burstSpeed.z)};
    body->setVelocity(kick);
    body->setAngularVelocity(glm::vec3(nRandom::get(-spinSpeed, spinSpeed), nRandom::get(-spinSpeed, spinSpeed),
                                       nRandom::get(-spinSpeed, spinSpeed)));
    body->wakeUp();
}

void GemParticle::park() {
    flying_ = false;
    if (visual) visual->setLocalScale(visualScale_);
    auto* body = gameObject().getComponent<engine::Rigidbody>();
    if (!body) return;
    // Parked particles hang still, out of the simulation, instead of falling for ever.
    body->setVelocity(glm::vec3(0.0f));
    body->setAngularVelocity(glm::vec3(0.0f));
    body->setKinematic(true);
    body->setPosition(kParkPosition);
}

}  // namespace game
