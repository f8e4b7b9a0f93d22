#include "game/objects/wind.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"

namespace game {

float Wind::lift(float power, float height, float dt) { return power * std::clamp(2.0f - height, 0.0f, 1.0f) * dt; }

void Wind::onFrame() {
    engine::Camera* camera = engine::Camera::main(*engine());
    if (!camera) return;
    const glm::vec3 here = transform().position();
    const glm::vec3 eye = camera->transform().position();
    const glm::vec3 flat(eye.x, here.y, eye.z);
    // Straight above or below the camera there is no horizontal direction to face.
    if (glm::dot(flat - here, flat - here) < 1e-8f) return;
    transform().lookAt(flat);
}

void Wind::onTriggerStay(engine::Collider& other) {
    const glm::vec3 origin = transform().position();
    deltaPos = other.transform().position() - origin;
    engine::Rigidbody* body = other.attachedRigidbody();
    if (!body) return;
    const float dt = engine()->time().deltaTime();
    // Pushed on the zone's axis at the body's height: an off-centre body is also turned.
    body->addForceAtPosition(glm::vec3(0.0f, lift(power, deltaPos.y, dt), 0.0f),
                             glm::vec3(origin.x, origin.y + deltaPos.y, origin.z), engine::ForceMode::Impulse);
}

}  // namespace game
