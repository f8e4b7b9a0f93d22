#pragma once
// Contact: what a behaviour learns about a touching collider pair after a physics step.

#include <glm/vec3.hpp>

#include <vector>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

// One point of a contact.
struct ContactPoint {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};    // points away from the other collider, towards the receiver
    float separation = 0.0f;   // negative while overlapping
};

// The pointers are valid during the hook call; keep a Ref to hold on to them.
struct Contact {
    Collider* collider = nullptr;       // the other collider
    Rigidbody* rigidbody = nullptr;     // the other collider's body, or nullptr when static
    Collider* thisCollider = nullptr;   // the receiver's collider in this pair
    std::vector<ContactPoint> points;   // empty on exit
    glm::vec3 impulse{0.0f};            // total impulse of the pair on the receiver in this step
    glm::vec3 relativeVelocity{0.0f};   // the other's velocity minus the receiver's, before the step

    // The other collider's object.
    GameObject& gameObject() const;
};

}  // namespace engine
