#pragma once
// Gem: a collectible that spins in place; the ball entering its trigger counts it for the run,
// bursts pooled particles, plays its sound and shrinks away.
#include <tuple>

#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/fields.h"

namespace engine {
class Collider;
}

namespace game {

class Gem : public engine::Behaviour {
public:
    // Particles taken from the shared pool per pick-up.
    static constexpr int kParticleAmount = 6;
    // Spin about the world up axis, degrees per second.
    static constexpr float kSpinSpeed = 250.0f;

    float destroyDuration = 1.0f;          // seconds from pick-up to removal
    bool destroyed = false;                // picked up, shrinking
    engine::Ref<engine::AudioSource> audio_;  // the pick-up sound

    static constexpr auto fields() {
        return std::tuple{engine::field("destroyDuration", &Gem::destroyDuration),
                          engine::field("destroyed", &Gem::destroyed), engine::field("_audio", &Gem::audio_)};
    }

    void onCreate() override;
    void onPhysicsStep() override;
    void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
