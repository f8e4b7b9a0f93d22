#pragma once
// Explosion: what a mine turns into. Pushes the bodies in its trigger volume away during its
// first fifth of a second, swells over two seconds while its shader value "_T" falls from 1 to 0,
// then removes itself.
#include <tuple>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "engine/render/property_block.h"
#include "engine/render/renderer.h"

namespace game {

class Explosion : public engine::Behaviour {
public:
    float force = 100.0f;   // push strength per second of simulated time
    float distance = 2.0f;  // push radius, and the final visual scale
    engine::Ref<engine::Renderer> renderer_;
    float time = 1.0f;  // life left, 1 down to 0
    engine::PropertyBlock matBlock;
    float scale = 0.0f;

    static constexpr auto fields() {
        using engine::field;
        return std::tuple{field("Force", &Explosion::force), field("Distance", &Explosion::distance),
                          field("_renderer", &Explosion::renderer_)};
    }

    void onCreate() override;
    void onPhysicsStep() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;

private:
    void push(engine::Collider& other);
};

}  // namespace game
