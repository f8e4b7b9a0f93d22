#pragma once
// Wind: an updraft zone on the course. Every body that stays in its trigger volume is pushed up,
// fully up to one unit above the zone's base and less and less up to two units above it; its
// visual turns about the vertical to face the camera.
#include <tuple>

#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"

namespace game {

class Wind : public engine::Behaviour {
public:
    float power = 10.0f;
    glm::vec3 deltaPos{0.0f};  // the body handled last, from the zone's origin

    static constexpr auto fields() { return std::tuple{engine::field("power", &Wind::power)}; }

    // The upward impulse for a body `height` above the zone's origin over a step of `dt`.
    static float lift(float power, float height, float dt);

    void onFrame() override;
    void onTriggerStay(engine::Collider& other) override;
};

}  // namespace game
