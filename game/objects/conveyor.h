#pragma once
// Conveyor: a belt whose upper surface carries what lies on it forwards and whose lower surface
// carries backwards, with end wheels that turn as fast as the belt and a belt texture that
// scrolls by exactly the belt's travel.
#include <tuple>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/property_block.h"
#include "engine/render/renderer.h"

namespace game {

class Conveyor : public engine::Behaviour {
public:
    engine::Ref<engine::Rigidbody> side0;   // the belt surface that carries forwards
    engine::Ref<engine::Rigidbody> side1;   // the belt surface that carries backwards
    engine::Ref<engine::Rigidbody> wheel0;  // end wheels
    engine::Ref<engine::Rigidbody> wheel1;
    engine::Ref<engine::Renderer> belt;     // the belt's renderer, whose texture scrolls
    glm::vec2 beltTiling{2.0f, 10.0f};      // texture repeats across (x) and along (y) the belt
    float speedMax = 3.0f;                  // units per second
    float speedMin = 3.0f;
    float wheelRadius = 0.2f;
    float length = 4.0f;                    // one straight run of the belt

    float angleLength = 0.0f;  // arc length of a wheel per degree of turn
    float beltLength = 0.0f;   // the whole belt loop
    float beltOffset = 0.0f;   // texture offset along the belt
    float speed = 0.0f;        // this belt's speed, drawn at creation
    glm::vec3 tmpVec{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    engine::PropertyBlock mpb;

    static constexpr auto fields() {
        using engine::field;
        using C = Conveyor;
        return std::tuple{field("side0", &C::side0),         field("side1", &C::side1),
                          field("wheel0", &C::wheel0),       field("wheel1", &C::wheel1),
                          field("belt", &C::belt),           field("beltTiling", &C::beltTiling),
                          field("speedMax", &C::speedMax),   field("speedMin", &C::speedMin),
                          field("wheelRadius", &C::wheelRadius), field("length", &C::length)};
    }

    void onCreate() override;
    void onPhysicsStep() override;

private:
    // Places a belt surface `travel` short of `rest` directly, then requests a kinematic move back
    // to `rest`: it stays in place but drags what rests on it by `travel` in the step.
    static void carry(engine::Rigidbody& surface, const glm::vec3& rest, const glm::vec3& travel);
    void turnWheel(engine::Rigidbody& wheel, float degrees);
};

}  // namespace game
