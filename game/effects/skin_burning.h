#pragma once
// SkinBurning: the burning ball. Over its first seconds the ball's material, its halo and the
// global ball colour heat up from dark to full glow; then a burst of flame and the burning sound
// start, and two flame emitters take turns, each restarted where the ball is and left behind in
// the course while the ball rolls on. Runs on the frame's scaled time: it stands still in a pause.
#include <memory>
#include <tuple>

#include <glm/vec4.hpp>

#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"

namespace game {

class SkinBurning : public engine::Behaviour {
public:
    engine::Ref<engine::ParticleSystem> particleStart;
    engine::Ref<engine::ParticleSystem> particle1;
    engine::Ref<engine::ParticleSystem> particle2;
    // The holders of particle1 and particle2, moved to the ball whenever their emitter restarts.
    engine::Ref<engine::Transform> particle1Space;
    engine::Ref<engine::Transform> particle2Space;
    glm::vec4 emitColor{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
    // Seconds between two flame restarts, and of the ignition.
    float particleLife = 5.0f;
    float startTime = 2.0f;
    std::shared_ptr<engine::Material> haloMaterial;
    // The shared material of the renderer on this object, taken at creation.
    std::shared_ptr<engine::Material> material;
    float timer = 0.0f;
    bool starting = true;
    bool firstParticle = true;
    // The audio source on this object, taken at creation.
    engine::Ref<engine::AudioSource> burnSound;

    static constexpr auto fields() {
        using engine::field;
        using S = SkinBurning;
        return std::tuple{field("particleStart", &S::particleStart), field("particle1", &S::particle1),
                          field("particle2", &S::particle2), field("particle1Space", &S::particle1Space),
                          field("particle2Space", &S::particle2Space), field("emitColor", &S::emitColor),
                          field("particleLife", &S::particleLife), field("startTime", &S::startTime),
                          field("haloMaterial", &S::haloMaterial)};
    }

    void onCreate() override;
    void onFrame() override;

private:
    void updateMaterials();
};

}  // namespace game
