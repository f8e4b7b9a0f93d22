/*
 * Drives a flake through two states, told apart by landed: a fade at rest and a flight. A flake
 * begins in the fade, at a random visibility, so a group does not start its flights together. Each
 * physics step advances the current state and then hands the visibility to the renderer.
 */
#include "game/effects/screen_snows.h"

#include <glm/geometric.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/render_context.h"
#include "game/core/n_random.h"

namespace game {

namespace {
// Falls back to 16:9 without a render context or with an empty screen, which also avoids a
// division by zero.
float screenAspect(engine::Engine& eng) {
    if (auto* render = eng.service<engine::RenderContext>()) {
        const glm::ivec2 size = render->screenSize();
        if (size.x > 0 && size.y > 0) return static_cast<float>(size.x) / static_cast<float>(size.y);
    }
    return 16.0f / 9.0f;
}
}  // namespace

void ScreenSnows::onCreate() {
    renderer_ = gameObject().getComponent<engine::Renderer>();
    mBlock = engine::PropertyBlock();
    visibility = nRandom::get(0.0f, 1.0f);
}

void ScreenSnows::startFlight() {
    landed = false;
    visibility = 0.0f;
    const float aspect = screenAspect(*engine());
    const float x = nRandom::get(-aspect, aspect);
    const float y = nRandom::get(-1.0f, 1.0f);
    targetPosition = glm::vec3(x, y, 0.0f);
    const float fx = nRandom::get(-1.0f, 1.0f);
    const float fy = nRandom::get(yOffset - 1.0f, yOffset + 1.0f);
    const float fz = nRandom::get(1.0f, 3.0f);
    flyVec = glm::vec3(fx, fy, fz);
    transform().setLocalPosition(targetPosition + flyVec);
    // The length must be taken before flyVec is normalised.
    flyDistance = glm::length(flyVec);
    flyVec = glm::normalize(flyVec);  // never zero: its z is at least 1
}

void ScreenSnows::onPhysicsStep() {
    const float dt = engine()->time().deltaTime();
    if (landed) {
        visibility -= 0.3f * dt;
        // startFlight sets the visibility to 0 before it is uploaded below, so the jump to the new
        // start is hidden.
        if (visibility < 0.0f) startFlight();
    } else if (visibility > 1.0f || flyDistance < 0.01f) {
        visibility = 1.0f;
        landed = true;
    } else {
        transform().setLocalPosition(transform().localPosition() - flyVec * dt * flySpeed);
        // Fade and flight end together: over a distance of 2 at speed 1, both take 2 seconds.
        visibility += flySpeed * dt / flyDistance;
    }
    mBlock.setFloat("_A", visibility);
    if (renderer_) renderer_->setPropertyBlock(mBlock);
}

}  // namespace game
