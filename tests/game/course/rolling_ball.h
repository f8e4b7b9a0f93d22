#pragma once
// The real ball on a test course: set rolling, and stepped with the steering a control scheme
// would give.
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "course_world.h"
#include "engine/physics/rigidbody.h"
#include "game/core/run_state.h"
#include "game/player/player.h"

namespace course_test {

// The real ball (the default skin) set rolling at `velocity`, spinning to match.
inline engine::GameObject& rollingBall(CourseWorld& world, const glm::vec3& at, const glm::vec3& velocity) {
    engine::GameObject& ball = world.spawn("Prefabs/Players/SKIN_earth");
    ball.transform().setPosition(at);
    auto* body = ball.getComponent<engine::Rigidbody>();
    world.engine().runPhysicsStep();
    body->setVelocity(velocity);
    // Rolling, not sliding: the spin that matches the speed.
    body->setAngularVelocity(glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), velocity) / 0.5f);
    return ball;
}

// One physics step with the steering a control scheme would give: `input` per second.
inline void steeredStep(CourseWorld& world, const glm::vec2& input) {
    const float step = world.engine().time().fixedDeltaTime();
    if (game::RunState::of(world.engine()).main<game::Player>()) game::RunState::of(world.engine()).main<game::Player>()->roll(input.x * step, input.y * step);
    world.engine().runPhysicsStep();
}

}  // namespace course_test
