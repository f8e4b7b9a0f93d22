#pragma once
// SkinGlass: two light points wander inside the glass ball. Each is a damped spring pulled to the
// ball's centre and kicked at random now and then, kept within `range`, and handed to the ball's
// shared material every frame. Runs on the frame's scaled time: it stands still in a pause.
#include <memory>
#include <tuple>

#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "engine/render/material.h"

namespace game {

class SkinGlass : public engine::Behaviour {
public:
    static constexpr const char* kLight0Prop = "_L0";
    static constexpr const char* kLight1Prop = "_L1";

    float range = 0.5f;
    // Velocities are divided by (1 + damp) every frame.
    float damp = 0.5f;
    // Spring constant towards the centre and bound of the random kicks, per second.
    float centerPower = 2.0f;
    float randomSpeed = 0.5f;
    // The shared material of the renderer on this object, taken before the first frame.
    std::shared_ptr<engine::Material> mat;
    glm::vec3 light0{0.0f};
    glm::vec3 light1{0.0f};
    glm::vec3 light0Vec{0.0f};
    glm::vec3 light1Vec{0.0f};

    static constexpr auto fields() {
        using engine::field;
        using S = SkinGlass;
        return std::tuple{field("range", &S::range), field("damp", &S::damp), field("centerPower", &S::centerPower),
                          field("randomSpeed", &S::randomSpeed)};
    }

    void onStart() override;
    void onFrame() override;
    // One frame of the motion over `dt` seconds (onFrame passes the frame's scaled time).
    void advance(float dt);
};

}  // namespace game
