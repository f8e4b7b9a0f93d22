#pragma once
// Camera: draws the scene from its object's placement, looking along its +z with +x to the right
// of the picture, into the screen or a render texture. Behaviours on the same object get
// onPreRender, onRenderImage (image effects, in component order) and onPostRender.
#include <memory>
#include <tuple>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"

namespace engine {

class RenderTexture;

enum class CameraClear {
    Sky = 0,        // the sky gradient of "_ColSky", "_ColHor", "_ColGrn"
    Colour = 1,     // backgroundColor
    DepthOnly = 2,  // keep the picture, clear the depth (a camera drawn over another)
    Nothing = 3,
};

class Camera : public Behaviour {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    CameraClear clear = CameraClear::Sky;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    float depth = 0.0f;   // cameras draw in rising depth order
    int cullingMask = -1;  // bit per layer: renderers on other layers are not drawn

    static constexpr auto fields() {
        return std::tuple{field("fieldOfView", &Camera::fieldOfView), field("nearClip", &Camera::nearClip),
                          field("farClip", &Camera::farClip), field("clear", &Camera::clear),
                          field("backgroundColor", &Camera::backgroundColor), field("depth", &Camera::depth),
                          field("cullingMask", &Camera::cullingMask)};
    }

    // Where the camera draws: a render texture, or nullptr for the screen.
    const std::shared_ptr<RenderTexture>& targetTexture() const { return target_; }
    void setTargetTexture(std::shared_ptr<RenderTexture> target) { target_ = std::move(target); }

    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix(float aspect) const;
    // A world point in pixels of a target of that size ((0, 0) top left) and its distance
    // along the view (negative: behind the camera).
    glm::vec3 worldToScreenPoint(const glm::vec3& world, int width, int height) const;

    // The enabled camera that draws first among those drawing to the screen, or nullptr.
    static Camera* main(Engine& engine);

    void onEnable() override;
    void onDisable() override;

private:
    std::shared_ptr<RenderTexture> target_;
};

// Light: one directional light shining along its object's +z.
class Light : public Behaviour {
public:
    glm::vec4 color{1.0f, 0.96f, 0.9f, 1.0f};
    float intensity = 1.0f;

    static constexpr auto fields() { return std::tuple{field("color", &Light::color), field("intensity", &Light::intensity)}; }

    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
