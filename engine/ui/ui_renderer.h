#pragma once
// UiRenderer: draws the canvas triangles as an overlay pass of the rendering layer, over
// whatever the cameras drew in the frame.
#include <functional>
#include <memory>

#include <glm/glm.hpp>

namespace engine {

class Engine;
class UiMesh;

class UiRenderer {
public:
    // What to draw: the mesh and the screen size (pixels) its positions are in.
    using Source = std::function<const UiMesh&(glm::vec2& screenSize)>;

    // A renderer on the engine's render context, or nullptr when there is none (headless runs).
    static std::unique_ptr<UiRenderer> create(Engine& engine, Source source, int order = 0);
    virtual ~UiRenderer() = default;
};

}  // namespace engine
