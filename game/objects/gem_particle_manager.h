#pragma once
// GemParticleManager: the scene's pool of physical gem particles, handed out round robin.
#include <array>
#include <cstdint>
#include <tuple>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "engine/physics/rigidbody.h"

namespace game {

class GemParticleManager : public engine::Behaviour {
public:
    // Size of the pool.
    static constexpr int kParticleAmount = 15;

    // The scene's live pool.

    engine::Ref<engine::Rigidbody> particlePrefab;  // template of one particle (a body with a collider)
    std::array<engine::Ref<engine::Rigidbody>, kParticleAmount> gemParticles;  // filled before the first frame
    std::int32_t currentParticleIndex = -1;         // index handed out last

    static constexpr auto fields() {
        return std::tuple{engine::field("particlePrefab", &GemParticleManager::particlePrefab)};
    }

    // The next particle of the pool (entry 0 first); empty if the pool could not be filled.
    engine::Ref<engine::Rigidbody> getParticle();

    void onCreate() override;
    void onStart() override;
};

}  // namespace game
