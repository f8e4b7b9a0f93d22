#pragma once
// Wiring of the render layer into an engine: component types, asset loaders, the per-scene
// render system, the device for a launch, and screenshots.
#include <filesystem>
#include <string>

namespace engine {

class Engine;
class RenderContext;
class Window;

// Registers Camera, Light, MeshRenderer, ParticleSystem and TextMesh, the loaders of Material,
// Mesh, Shader and Texture, and the RenderSystem. Call once before scenes are made.
void registerRenderComponents();

// Gives `engine` its RenderContext service: drawing into `window` with OpenGL, or with the null
// device (nothing drawn, materials kept as data) when window is nullptr. Call before loading
// scenes, so that their cameras and renderers find it.
RenderContext& attachRenderer(Engine& engine, Window* window);

// Draws the current state of the engine once more and writes the picture as a PNG.
bool saveScreenshot(Engine& engine, const std::filesystem::path& file, std::string* error = nullptr);
// The same into `folder` under a name made from the local date and time
// (tumbleway-YYYYMMDD-HHMMSS-mmm.png), made if it is missing; returns the file or an empty path.
std::filesystem::path saveTimestampedScreenshot(Engine& engine, const std::filesystem::path& folder, std::string* error = nullptr);

}  // namespace engine
