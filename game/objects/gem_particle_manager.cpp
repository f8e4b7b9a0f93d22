/*
 * Fills a fixed pool of parked particle bodies in onStart and lends them out in turn; nothing is
 * handed back, so a later request simply reuses the oldest.
 */
#include "game/objects/gem_particle_manager.h"

#include "engine/core/engine.h"
#include "game/core/content_manager.h"
#include "game/core/run_state.h"
#include "game/objects/gem_particle.h"

namespace game {

void GemParticleManager::onCreate() { runStateOf(*this).setMain(*this); }

void GemParticleManager::onStart() {
    runStateOf(*this).setMain(*this);
    // Without a prefab the entries stay empty, and Gem skips them.
    if (!particlePrefab) return;
    const engine::GameObject& prefab = particlePrefab->gameObject();
    engine::Transform* root = runStateOf(*this).content.get();
    for (auto& particle : gemParticles) {
        engine::GameObject& clone = engine()->instantiate(prefab, root);
        clone.transform().setPosition(GemParticle::kParkPosition);
        particle = clone.getComponent<engine::Rigidbody>();
    }
}

engine::Ref<engine::Rigidbody> GemParticleManager::getParticle() {
    // From -1 the first call gives entry 0; after entry 14 it wraps to 0.
    currentParticleIndex = (currentParticleIndex + 1) % kParticleAmount;
    return gemParticles[static_cast<std::size_t>(currentParticleIndex)];
}

}  // namespace game
