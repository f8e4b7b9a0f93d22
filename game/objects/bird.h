#pragma once
// Bird: one bird of a flock. Holds its wing phase, whether it flaps or glides, and its heading
// and pitch; BirdController flies it.
#include <tuple>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/property_block.h"
#include "engine/render/renderer.h"

namespace game {

class Bird : public engine::Behaviour {
public:
    float evolution = 0.0f;  // wing phase, radians, 0 to 2π; the shader's "_T"
    bool fly = false;        // flapping (true) or gliding
    float rotYSpeed = 0.0f;  // degrees per second
    float rotX = 0.0f;       // pitch, degrees
    float rotY = 0.0f;       // heading, degrees
    engine::PropertyBlock mpb;
    engine::Ref<engine::Renderer> renderer_;
    engine::Ref<engine::Rigidbody> rb_;

    static constexpr auto fields() {
        using engine::field;
        return std::tuple{field("rotYSpeed", &Bird::rotYSpeed), field("rotX", &Bird::rotX)};
    }

    void onCreate() override;
};

}  // namespace game
