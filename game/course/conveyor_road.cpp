#include "game/course/conveyor_road.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/core/difficulty.h"
#include "game/core/n_random.h"
#include "game/course/piece_placer.h"

namespace game {

namespace {

float wheelHeight(const Conveyor& belt) {
    return belt.wheel1 ? belt.wheel1->transform().position().y : belt.transform().position().y;
}

void turnAboutWorldX(engine::Transform& t, float degrees) {
    t.setRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(1.0f, 0.0f, 0.0f)) * t.rotation());
}

}  // namespace

void ConveyorRoad::correctHeight(engine::GameObject& belt) const {
    const Conveyor* conveyorOfBelt = belt.getComponent<Conveyor>();
    if (!conveyorOfBelt) return;
    // With wheel1 ahead of the origin, a turn by -x raises it and a turn by +x lowers it.
    if (wheelHeight(*conveyorOfBelt) < minHeight) turnAboutWorldX(belt.transform(), -angleRange.x);
    if (wheelHeight(*conveyorOfBelt) > maxHeight) turnAboutWorldX(belt.transform(), angleRange.x);
}

engine::Routine ConveyorRoad::generate() {
    PiecePlacer placer(*this);

    // First step: draws only.
    int gemCounter = drawGemInterval(0, gemIntervalMax, currentDifficulty(*engine()));
    int conveyor_count = nRandom::get(minLength, maxLength + 1);
    glm::vec3 lastPos = placer.origin();
    co_await engine::nextPhysicsStep();

    while (conveyor_count >= 2) {
        engine::GameObject* belt = placer.place(conveyor ? engine::Ref<engine::GameObject>(&conveyor->gameObject()) : engine::Ref<engine::GameObject>(), lastPos);
        const float rx = nRandom::get(-angleRange.x, angleRange.x);
        const float ry = nRandom::get(-angleRange.y, angleRange.y);
        const float rz = nRandom::get(-angleRange.z, angleRange.z);
        glm::vec3 ahead(0.0f, 0.0f, 1.0f);
        if (belt) {
            belt->transform().setLocalEulerAngles({rx, ry, rz});
            correctHeight(*belt);
            ahead = belt->transform().localRotation() * ahead;
        }
        // The sideways shift is along the fixed x axis, not the belt's own right.
        lastPos += ahead * conveyorLength + glm::vec3(nRandom::get(-xRange, xRange), 0.0f, 0.0f);
        gemCounter -= 1;
        conveyor_count -= 1;
        if (gemCounter < 1 && gem && belt) {
            engine::GameObject& clone = engine()->instantiate(*gem, &belt->transform());
            const float gx = nRandom::get(-gemRange.x, gemRange.x);
            const float gy = nRandom::get(-gemRange.y, gemRange.y);
            const float gz = nRandom::get(-gemRange.z, gemRange.z);
            clone.transform().setLocalPosition(gemOffset + glm::vec3(gx, gy, gz));
            gemCounter = drawGemInterval(gemIntervalMin, gemIntervalMax, currentDifficulty(*engine()));
        }
        co_await engine::nextPhysicsStep();
    }

    // The exit replaces the authored value: the next segment starts after the last belt.
    endXOffset = lastPos.x - placer.origin().x;
    endZOffset = lastPos.z - placer.origin().z;
}

}  // namespace game
