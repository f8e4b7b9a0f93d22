#pragma once
// BirdController: releases a flock of birds that fly around a centre within a square, flapping
// and gliding, wandering in heading and height, and wrapping round to the opposite side of the
// square when they leave it. The birds live under the content root, so they follow the world's
// floating-origin shifts.
#include <tuple>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "game/objects/bird.h"

namespace game {

class BirdController : public engine::Behaviour {
public:
    // A full turn of the wing phase.
    static constexpr float kWingTurn = 6.2832f;

    engine::Ref<Bird> bird;                   // the template
    engine::Ref<engine::Transform> orign;     // centre of the flight square
    int amount = 10;
    float distance = 50.0f;    // half the side of the square
    float maxXAngle = 20.0f;   // largest pitch, degrees
    float minHeight = -5.0f;   // below it a gliding bird flaps
    float maxHeight = 5.0f;    // above it a flapping bird glides
    float wingsSpeed = 15.0f;  // radians per second while flapping
    std::vector<engine::Ref<Bird>> birds;

    static constexpr auto fields() {
        using engine::field;
        using B = BirdController;
        return std::tuple{field("bird", &B::bird),           field("orign", &B::orign),
                          field("amount", &B::amount),       field("distance", &B::distance),
                          field("maxXAngle", &B::maxXAngle), field("minHeight", &B::minHeight),
                          field("maxHeight", &B::maxHeight), field("wingsSpeed", &B::wingsSpeed)};
    }

    void onStart() override;
    void onPhysicsStep() override;

    // One physics step of one bird around `centre`.
    void flyBird(Bird& one, const glm::vec3& centre, float dt) const;

private:
    void wrap(engine::Transform& body, const glm::vec3& centre) const;
};

}  // namespace game
