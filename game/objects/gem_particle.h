#pragma once
// GemParticle: the flight of one pooled gem particle. When a gem puts it in place it gets a random
// kick, flies for a moment, fades and goes back to its parking spot, out of the simulation,
// until its next turn.
#include <tuple>

#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"

namespace game {

class GemParticle : public engine::Behaviour {
public:
    // Where idle particles wait, far from the course.
    static constexpr glm::vec3 kParkPosition{10000.0f, -1000.0f, -1000.0f};

    float lifetime = 1.2f;                      // seconds of flight at full size
    float fadeTime = 0.35f;                     // seconds of shrinking before it is parked
    glm::vec3 burstSpeed{2.2f, 4.5f, 2.2f};     // launch kick: up to ±x, 0.5..1 × y, up to ±z
    float spinSpeed = 12.0f;                    // largest random spin at launch, radians per second
    engine::Ref<engine::Transform> visual;      // the shape that shrinks (the body keeps its size)

    static constexpr auto fields() {
        return std::tuple{engine::field("lifetime", &GemParticle::lifetime), engine::field("fadeTime", &GemParticle::fadeTime),
                          engine::field("burstSpeed", &GemParticle::burstSpeed),
                          engine::field("spinSpeed", &GemParticle::spinSpeed), engine::field("visual", &GemParticle::visual)};
    }

    // True between a launch and its parking.
    bool flying() const { return flying_; }

    void onCreate() override;
    void onPhysicsStep() override;

private:
    void launch();
    void park();
    glm::vec3 coursePosition() const;

    glm::vec3 lastCoursePosition_{0.0f};
    glm::vec3 visualScale_{1.0f};
    float age_ = 0.0f;
    bool flying_ = false;
    bool seen_ = false;
};

}  // namespace game
