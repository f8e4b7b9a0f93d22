/*
 * One timer drives two phases. While starting, it counts up to startTime and sets the glow; after
 * that it counts up to particleLife, and each time it gets there the next of the two emitters
 * restarts at the ball and the timer returns to 0. onCreate first moves both emitter holders to
 * the content root, so that they do not ride along with the ball.
 */
#include "game/effects/skin_burning.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/renderer.h"
#include "engine/render/render_context.h"

namespace game {

namespace {

// Long-lived objects under the content root: the content manager never clears them away.
constexpr int kLongLivedLayer = 15;

// Either reference may be empty; the other one is still handled.
void restartAt(const engine::Ref<engine::Transform>& holder, const engine::Ref<engine::ParticleSystem>& emitter,
               const glm::vec3& position) {
    if (engine::Transform* t = holder.get()) t->setPosition(position);
    if (engine::ParticleSystem* p = emitter.get()) p->play();
}

}  // namespace

void SkinBurning::onCreate() {
    if (auto* renderer = gameObject().getComponent<engine::Renderer>()) material = renderer->sharedMaterial();
    burnSound = gameObject().getComponent<engine::AudioSource>();
    // The flames stay where they were lit and follow the course's shifts, while the ball rolls on.
    if (engine::Engine* e = engine())
        if (engine::GameObject* content = e->find("Content"))
            for (const auto* holder : {&particle1Space, &particle2Space})
                if (engine::Transform* t = holder->get()) {
                    t->gameObject().setLayerRecursively(kLongLivedLayer);
                    t->setParent(&content->transform(), true);
                }
    timer = 0.0f;
    starting = true;
    updateMaterials();
}

void SkinBurning::updateMaterials() {
    // Rises linearly: with startTime 2, a timer of 0.5 gives 0.25. A startTime of 0 or less means
    // full power at once instead of a division by zero.
    const float power = startTime > 0.0f ? timer / startTime : 1.0f;
    if (material) material->setFloat("_Power", power);
    if (haloMaterial) haloMaterial->setFloat("_Power", power);
    if (engine::Engine* e = engine())
        if (auto* context = e->service<engine::RenderContext>()) context->globals().setColor("_PlayerColor", emitColor * power);
}

void SkinBurning::onFrame() {
    const glm::vec3 here = transform().position();
    if (starting) {
        updateMaterials();
        if (timer >= startTime) {
            if (engine::Transform* t = particle1Space.get()) t->setPosition(here);
            if (engine::ParticleSystem* burst = particleStart.get()) burst->play();
            if (engine::AudioSource* sound = burnSound.get()) sound->play();
            // Starts the timer at its limit, so the next frame lights the first flame emitter
            // without waiting out a whole particleLife.
            timer = particleLife;
            starting = false;
        }
    } else if (timer >= particleLife) {
        if (firstParticle)
            restartAt(particle1Space, particle1, here);
        else
            restartAt(particle2Space, particle2, here);
        timer = 0.0f;
        firstParticle = !firstParticle;
    }
    // Added after the checks, so the first frame still works with a timer of 0.
    if (engine::Engine* e = engine()) timer += e->time().deltaTime();
}

}  // namespace game
