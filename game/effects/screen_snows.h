#pragma once
// ScreenSnows: one snowflake on a screen-shaped rectangle of its parent's frame. It flies in a
// straight line onto a random spot, fading in, then fades out there and starts again.
#include <tuple>

#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "engine/render/property_block.h"
#include "engine/render/renderer.h"

namespace game {

class ScreenSnows : public engine::Behaviour {
public:
    float yOffset = 0.4f;   // how high above its landing spot a flight starts, on average
    float flySpeed = 1.0f;  // units per second
    float visibility = 0.0f;  // 0 hidden to 1 shown: the shader's "_A"
    bool landed = true;
    glm::vec3 targetPosition{0.0f};  // landing spot in the parent's frame
    float flyDistance = 0.0f;
    glm::vec3 flyVec{0.0f};  // unit direction from the landing spot to the start
    engine::Ref<engine::Renderer> renderer_;
    engine::PropertyBlock mBlock;

    static constexpr auto fields() {
        return std::tuple{engine::field("yOffset", &ScreenSnows::yOffset), engine::field("flySpeed", &ScreenSnows::flySpeed)};
    }

    void onCreate() override;
    void onPhysicsStep() override;

private:
    void startFlight();
};

}  // namespace game
