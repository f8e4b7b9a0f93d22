#include "game/objects/conveyor.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/core/difficulty.h"
#include "game/core/n_random.h"

namespace game {

void Conveyor::onCreate() {
    mpb.clear();
    // Faster belts as the difficulty rises; equal bounds give that speed without a draw.
    speed = nRandom::biased(speedMin, speedMax, currentDifficulty(*engine()));
    angleLength = 2.0f * glm::pi<float>() * wheelRadius / 360.0f;
    beltLength = 2.0f * glm::pi<float>() * wheelRadius + 2.0f * length;
}

void Conveyor::carry(engine::Rigidbody& surface, const glm::vec3& rest, const glm::vec3& travel) {
    surface.setPosition(rest - travel);
    surface.movePosition(rest);
}

void Conveyor::turnWheel(engine::Rigidbody& wheel, float degrees) {
    const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::vec3(1.0f, 0.0f, 0.0f));
    wheel.moveRotation(wheel.transform().rotation() * turn);
}

void Conveyor::onPhysicsStep() {
    const float dt = engine()->time().deltaTime();
    forward = transform().forward();
    // Positions from the transforms, not the bodies: a floating-origin shift earlier in this step
    // has moved the transforms already and reaches the bodies only before the simulation.
    if (side0) {
        tmpVec = side0->transform().position();
        carry(*side0, tmpVec, forward * speed * dt);
    }
    if (side1) {
        tmpVec = side1->transform().position();
        carry(*side1, tmpVec, -forward * speed * dt);
    }
    // The rim moves as fast as the belt.
    const float degrees = angleLength > 0.0f ? dt * speed / angleLength : 0.0f;
    if (wheel0) turnWheel(*wheel0, degrees);
    if (wheel1) turnWheel(*wheel1, degrees);
    beltOffset -= speed * dt * beltTiling.y / (beltLength > 0.0f ? beltLength : 1.0f);
    mpb.setVector("_MainTex_ST", {beltTiling.x, beltTiling.y, 0.0f, beltOffset});
    if (belt) belt->setPropertyBlock(mpb);
}

}  // namespace game
