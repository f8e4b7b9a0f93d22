/*
 * Clones the flock once at the start, then steers each bird on every physics step. A step wraps
 * the bird into the square, updates its wing phase and flapping state, pushes it forward, and only
 * then turns it, so the push follows the rotation set before. The flapping state links the parts:
 * height and chance switch it, and it decides how the wings and the pitch move.
 */
#include "game/objects/bird_controller.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/core/n_random.h"
#include "game/core/run_state.h"

namespace game {

void BirdController::onStart() {
    birds.clear();
    if (!bird) return;
    // A negative amount would turn into a huge size in the cast, so it is raised to 0.
    birds.reserve(static_cast<std::size_t>(std::max(amount, 0)));
    for (int i = 0; i < amount; ++i) {
        // Scattered around the world origin, not around orign: the wrap gathers them in.
        const float x = nRandom::get(-distance, distance);
        const float y = nRandom::get(minHeight, maxHeight);
        const float z = nRandom::get(-distance, distance);
        const auto heading = static_cast<float>(nRandom::get(-180, 180));
        // This heading lasts until flyBird first sets the rotation from the bird's own rotY.
        engine::GameObject& clone = engine()->instantiate(bird->gameObject(), glm::vec3(x, y, z),
                                                          engine::quatFromEuler(glm::vec3(0.0f, heading, 0.0f)));
        if (runStateOf(*this).content) clone.transform().setParent(runStateOf(*this).content.get(), true);
        birds.emplace_back(clone.getComponent<Bird>());
    }
}

void BirdController::onPhysicsStep() {
    const glm::vec3 centre = orign ? orign->position() : transform().position();
    const float dt = engine()->time().deltaTime();
    for (engine::Ref<Bird>& one : birds)
        if (one) flyBird(*one, centre, dt);
}

// Moves a bird by one full side per call: with distance 50, a bird at -51 from the centre lands at
// 49. One at -160 reaches -60 and needs another step.
void BirdController::wrap(engine::Transform& body, const glm::vec3& centre) const {
    const float side = 2.0f * distance;
    if (body.position().z - centre.z < -distance) body.translate(glm::vec3(0.0f, 0.0f, side));
    if (body.position().z - centre.z > distance) body.translate(glm::vec3(0.0f, 0.0f, -side));
    if (body.position().x - centre.x < -distance) body.translate(glm::vec3(side, 0.0f, 0.0f));
    if (body.position().x - centre.x > distance) body.translate(glm::vec3(-side, 0.0f, 0.0f));
}

void BirdController::flyBird(Bird& one, const glm::vec3& centre, float dt) const {
    engine::Transform& body = one.transform();
    wrap(body, centre);

    // Two draws straight from the shared generator, without re-seeding.
    engine::Random& shared = nRandom::generator();
    const float height = body.position().y;
    if (one.fly) {
        one.evolution += wingsSpeed * dt;
        if (one.evolution > kWingTurn) one.evolution -= kWingTurn;
        if (height > maxHeight) one.fly = false;
        // Wings passing the glide pose may stay there.
        if (one.evolution > 1.3f && one.evolution < 1.7f && shared.range(0, 20) == 0) one.fly = false;
    } else {
        // Eases the wings towards 1.5, the middle of the window in which flapping may stop; from
        // 3.5 with a dt of 0.02 the phase moves by -0.04.
        one.evolution += (1.5f - one.evolution) * dt;
        if (height < minHeight) one.fly = true;
        if (shared.range(0, 50) == 0) one.fly = true;
    }

    if (one.rb_) one.rb_->addForce(body.forward() * 2.0f, engine::ForceMode::Force);

    // The random push is countered by a pull towards heading 0: at 90 degrees it takes 9 off the
    // draw.
    one.rotYSpeed = std::clamp(one.rotYSpeed + dt * (static_cast<float>(nRandom::get(-50, 50)) - 0.1f * one.rotY), -100.0f, 100.0f);
    // At 10 degrees per second the pitch needs 2 seconds from level to a limit of 20.
    one.rotX = std::clamp(one.rotX + dt * (one.fly ? -10.0f : 10.0f), -maxXAngle, maxXAngle);
    one.rotY += one.rotYSpeed * dt;
    body.setRotation(engine::quatFromEuler(glm::vec3(one.rotX, one.rotY, 0.0f)));

    one.mpb.setFloat("_T", one.evolution);
    if (one.renderer_) one.renderer_->setPropertyBlock(one.mpb);
}

}  // namespace game
