#pragma once
// The frame's drawing: every enabled camera in depth order (with its image effects), then the
// overlay passes. Each scene gets a RenderSystem; the first one called in a frame draws the
// whole engine (current scene and kept objects alike), the others find the frame done. A scene's
// first frame first draws every material loaded by then once (material_warm_up.h).
#include "engine/core/scene_system.h"

namespace engine {

class Camera;
class Engine;
class RenderContext;
class Scene;

class RenderSystem : public SceneSystem {
public:
    explicit RenderSystem(Scene& scene) : scene_(scene) {}
    void render() override;

private:
    Scene& scene_;
    bool warmUpQueued_ = false;  // this scene's materials went to the warm-up
};

// Draws one frame of `engine` with `context`: lights to globals, cameras, overlays.
void renderFrame(Engine& engine, RenderContext& context);
// Draws one camera into its target (or the screen), with its image effects.
void renderCamera(Camera& camera, RenderContext& context);

}  // namespace engine
