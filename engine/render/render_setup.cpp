/*
 * Connects the render layer to an engine and takes pictures of what it draws. Registration names
 * the component types and gives the asset store loaders that read through that store's own
 * content. Attaching picks a device and hands the engine a shared RenderContext. The screenshot
 * functions fetch that service, draw one more frame and read the screen back, so they fail unless
 * it was attached with a window.
 */
#include "engine/render/render_setup.h"

#include <chrono>
#include <ctime>
#include <memory>

#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/gl_device.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/null_device.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_context.h"
#include "engine/render/render_system.h"
#include "engine/render/text_mesh.h"

namespace engine {

namespace {

// The lambda holds its own copy of the Content, so the finder does not depend on the reference
// passed in.
ContentFinder finderOf(const Content& content) {
    return [content](std::string_view relative) { return content.find(relative); };
}

}  // namespace

void registerRenderComponents() {
    ComponentRegistry::add<Camera>("Camera");
    ComponentRegistry::add<Light>("Light");
    ComponentRegistry::add<MeshRenderer>("MeshRenderer");
    ComponentRegistry::add<ParticleSystem>("ParticleSystem");
    ComponentRegistry::add<TextMesh>("TextMesh");
    AssetStore::addLoader<Shader>([](const std::string& name, AssetStore& store) { return loadShaderFile(name, finderOf(store.content())); });
    AssetStore::addLoader<Texture>([](const std::string& name, AssetStore& store) { return loadTextureFile(name, finderOf(store.content())); });
    AssetStore::addLoader<Mesh>([](const std::string& name, AssetStore& store) { return loadMeshFile(name, finderOf(store.content())); });
    // A material's shader and textures come from the same store, not straight from their files.
    // The lambdas hold the store by reference and serve this one call.
    AssetStore::addLoader<Material>([](const std::string& name, AssetStore& store) {
        MaterialSources sources{[&store](const std::string& n) { return store.load<Shader>(n); },
                                [&store](const std::string& n) { return store.load<Texture>(n); }};
        return loadMaterialFile(name, finderOf(store.content()), sources);
    });
    SceneSystems::add<RenderSystem>();
}

RenderContext& attachRenderer(Engine& engine, Window* window) {
    std::unique_ptr<RenderDevice> device;
    if (window) device = std::make_unique<GlDevice>(window->openGlEs() ? ShaderDialect::Es30 : ShaderDialect::Gl33);
    else device = std::make_unique<NullDevice>();
    auto context = std::make_shared<RenderContext>(std::move(device), finderOf(engine.content()));
    // The context keeps this raw window pointer, so the window must outlive the last frame drawn.
    if (window) context->setScreenSizeSource([window] { return window->drawableSize(); });
    return engine.setService<RenderContext>(std::move(context));
}

bool saveScreenshot(Engine& engine, const std::filesystem::path& file, std::string* error) {
    auto* context = engine.service<RenderContext>();
    if (!context || context->isNull()) {
        if (error) *error = "no picture to save: nothing is drawn without a window";
        return false;
    }
    // Calls renderFrame directly, because RenderSystem::render skips a frame number already drawn.
    renderFrame(engine, *context);
    context->device().finish();
    return context->readScreen().writePng(file, error);
}

std::filesystem::path saveTimestampedScreenshot(Engine& engine, const std::filesystem::path& folder, std::string* error) {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char name[64];
    // tm_year counts from 1900 and tm_mon from 0, so 125 and 2 print as 202503.
    std::snprintf(name, sizeof name, "tumbleway-%04d%02d%02d-%02d%02d%02d-%03d.png", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(millis));
    // The folder is the program's own (the data folder), so it is made if it has gone; a file
    // named by the player goes through saveScreenshot, which makes no folder.
    std::error_code ignored;
    // A failure here is not reported; the result rests on the write in saveScreenshot. An empty
    // folder leaves a bare file name, relative to the working directory.
    if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
    std::filesystem::path file = folder / name;
    if (!saveScreenshot(engine, file, error)) return {};
    return file;
}

}  // namespace engine
