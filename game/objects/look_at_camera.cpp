/*
 * Looks the main camera up once at start, then faces it each frame.
 */
#include "game/objects/look_at_camera.h"

#include "engine/core/transform.h"

#include "engine/core/engine.h"
#include "engine/render/camera.h"

namespace game {

void LookAtCamera::onStart() {
    // If no main camera is found, a target set beforehand stays.
    if (engine::Camera* camera = engine::Camera::main(*engine())) target = &camera->transform();
}

void LookAtCamera::onFrame() {
    if (!target) return;
    transform().lookAt(target->position());
}

}  // namespace game
