/*
 * Integrates two points around the origin and writes them to a shared material. onStart fetches
 * the material, and onFrame passes the frame time to advance, which applies kick, pull, damping,
 * movement and limit in that order.
 */
#include "game/effects/skin_glass.h"

#include <glm/geometric.hpp>
#include <glm/vec4.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/renderer.h"
#include "game/core/n_random.h"

namespace game {

namespace {

// One frame in ten on average: the integer draw always happens, the kick only on a 0.
void maybeKick(glm::vec3& velocity, float bound, float dt) {
    if (nRandom::get(0, 10) != 0) return;
    const float x = nRandom::get(-bound, bound) * dt;
    const float y = nRandom::get(-bound, bound) * dt;
    const float z = nRandom::get(-bound, bound) * dt;
    velocity += glm::vec3(x, y, z);
}

// Shortens the point without turning it: at distance 1 with range 0.5 it is halved. The velocity
// is left alone.
void keepWithin(glm::vec3& point, float range) {
    const float distance = glm::length(point);
    if (distance > range && distance > 0.0f) point *= range / distance;
}

}  // namespace

void SkinGlass::onStart() {
    if (auto* renderer = gameObject().getComponent<engine::Renderer>()) mat = renderer->sharedMaterial();
}

void SkinGlass::onFrame() {
    if (engine::Engine* e = engine()) advance(e->time().deltaTime());
}

void SkinGlass::advance(float dt) {
    maybeKick(light0Vec, randomSpeed, dt);
    maybeKick(light1Vec, randomSpeed, dt);
    light0Vec -= light0 * centerPower * dt;
    light1Vec -= light1 * centerPower * dt;
    // Not scaled by dt: a damp of 0.5 keeps two thirds of the velocity each frame.
    light0Vec *= 1.0f / (1.0f + damp);
    light1Vec *= 1.0f / (1.0f + damp);
    light0 += light0Vec * dt;
    light1 += light1Vec * dt;
    keepWithin(light0, range);
    keepWithin(light1, range);
    // Without a material the points still move; only the upload is skipped.
    if (mat) {
        mat->setVector(kLight0Prop, glm::vec4(light0, 0.0f));
        mat->setVector(kLight1Prop, glm::vec4(light1, 0.0f));
    }
}

}  // namespace game
