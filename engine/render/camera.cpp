/*
 * Turns a camera's transform and lens fields into left-handed view and projection matrices, and
 * uses both to map world points to target pixels. Cameras and lights enter the RenderContext's
 * registry when enabled and leave it when disabled; Camera::main() picks from the cameras in that
 * registry.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.h"
#include "engine/render/render_context.h"

namespace engine {

namespace {

RenderContext* contextOf(const Component& c) {
    Engine* e = c.engine();
    return e ? e->service<RenderContext>() : nullptr;
}

}  // namespace

glm::mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    const glm::vec3 eye = t.position();
    return glm::lookAtLH(eye, eye + t.forward(), t.up());
}

glm::mat4 Camera::projectionMatrix(float aspect) const {
    const float fov = glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f));
    const float nearPlane = std::max(nearClip, 1e-4f);
    // The far plane is held at twice the near one or more, since equal planes would divide by
    // zero: near 0.3 with far 0.1 gives 0.6.
    return glm::perspectiveLH_NO(fov, std::max(aspect, 1e-4f), nearPlane, std::max(farClip, nearPlane * 2.0f));
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world, int width, int height) const {
    const glm::vec4 clip = projectionMatrix(static_cast<float>(width) / std::max(height, 1)) * viewMatrix() * glm::vec4(world, 1.0f);
    // Away from zero w keeps its sign, so a point behind the camera comes out mirrored; callers
    // tell by the returned z.
    const float w = std::abs(clip.w) > 1e-8f ? clip.w : 1e-8f;
    const glm::vec2 ndc(clip.x / w, clip.y / w);
    return {(ndc.x * 0.5f + 0.5f) * width, (0.5f - ndc.y * 0.5f) * height, clip.w};
}

Camera* Camera::main(Engine& engine) {
    auto* context = engine.service<RenderContext>();
    if (!context) return nullptr;
    Camera* best = nullptr;
    for (Camera* c : context->registry().cameras()) {
        if (c->targetTexture() || !c->isActiveAndEnabled()) continue;
        // Strictly less, so among cameras of equal depth the first in the registry wins.
        if (!best || c->depth < best->depth) best = c;
    }
    return best;
}

void Camera::onEnable() {
    if (auto* context = contextOf(*this)) context->registry().add(this);
}

void Camera::onDisable() {
    if (auto* context = contextOf(*this)) context->registry().remove(this);
}

void Light::onEnable() {
    if (auto* context = contextOf(*this)) context->registry().add(this);
}

void Light::onDisable() {
    if (auto* context = contextOf(*this)) context->registry().remove(this);
}

}  // namespace engine
