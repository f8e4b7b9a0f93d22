#include "game/objects/conveyor_grip.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/engine.h"
#include "engine/physics/contact.h"
#include "engine/physics/rigidbody.h"

namespace game {

void ConveyorGrip::onContactStay(const engine::Contact& contact) {
    engine::Rigidbody* body = contact.rigidbody;
    if (!body || body->isKinematic || contact.points.empty()) return;
    // Only the roll is damped (the spin about the contact normal stays): the part of the
    // angular velocity that turns the body over the belt.
    const glm::vec3 normal = glm::normalize(contact.points.front().normal);
    const glm::vec3 spin = body->angularVelocity();
    const glm::vec3 about = normal * glm::dot(spin, normal);
    const float keep = std::exp(-grip * engine()->time().fixedDeltaTime());
    body->setAngularVelocity(about + (spin - about) * keep);
}

}  // namespace game
