#include "app/registration.h"

#include <cstdio>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/platform/screen_metrics.h"
#include "engine/platform/window.h"
#include "engine/render/gl_device.h"
#include "engine/render/render_context.h"
#include "engine/render/render_setup.h"
#include "game/register.h"

namespace app {

void registerComponents() { game::registerAll(); }

void attachPlatform(engine::Engine& engine, engine::Window* window, const LaunchOptions& options) {
    engine::RenderContext& render = engine::attachRenderer(engine, options.headless && !options.screenshot ? nullptr : window);
    // The program draws with one device: what it has uploaded needs no copy on this side.
    if (auto* gl = dynamic_cast<engine::GlDevice*>(&render.device())) gl->releasePixelsAfterUpload(true);
    // The density and safe area a phone would report; the desktop's own density unless given.
    const float dpi = options.dpi.value_or(window ? window->displayDpi() : 0.0f);
    engine.setService(std::make_shared<engine::ScreenMetrics>(dpi, options.safeArea.value_or(engine::ScreenInsets{})));
    const bool wantSound = !options.mute && !options.headless && !options.screenshot;
    engine.setService(std::shared_ptr<engine::AudioSystem>(engine::AudioSystem::create(wantSound)));
}

bool saveScreenshot(engine::Engine& engine, engine::Window& window, const std::string& file) {
    (void)window;
    std::string error;
    if (engine::saveScreenshot(engine, file, &error)) return true;
    std::fprintf(stderr, "tumbleway: cannot write the screenshot %s: %s\n", file.c_str(), error.c_str());
    return false;
}

}  // namespace app
