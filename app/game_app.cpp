#include "app/game_app.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "app/registration.h"
#include "app/run_stats.h"
#include "app/scripted_input.h"
#include "engine/core/engine.h"
#include "engine/core/stats_report.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/window.h"
#include "engine/render/render_context.h"
#include "engine/render/render_setup.h"
#include "game/player/autopilot.h"

#ifndef TUMBLEWAY_CONTENT_DIRS
#define TUMBLEWAY_CONTENT_DIRS "content"
#endif

namespace app {
namespace {

// A headless run advances by this much real time each frame, without sleeping.
constexpr double kHeadlessFrameSeconds = 1.0 / 60.0;

engine::Content contentFolders() {
    const char* fromEnvironment = std::getenv("TUMBLEWAY_CONTENT_DIRS");
    return engine::Content::fromSearchPath(fromEnvironment && *fromEnvironment ? fromEnvironment : TUMBLEWAY_CONTENT_DIRS);
}

}  // namespace

int GameApp::run() {
    registerComponents();
    // A bad script stops the program before any window opens.
    std::optional<ScriptedInput> script;
    if (options_.input) script = ScriptedInput::load(*options_.input);
    // The window (and its GL context) is declared first so that it outlives the engine's GL objects.
    std::shared_ptr<engine::Window> window;
    engine::Engine engine(contentFolders());

    // Progress lives in the data folder; a folder that cannot be made stops the program here.
    const auto folder = engine::DataFolder::open(engine::DataFolderSources::fromEnvironment(options_.dataDir.value_or("")));
    engine.setService(std::make_shared<engine::PreferenceStore>(folder.path()));
    auto& input = engine.setService(std::make_shared<engine::Input>());
    auto& stats = engine.setService(std::make_shared<engine::StatsReport>());
    // Links go to the desktop's browser only from a window a player sees.
    engine.setService(std::make_shared<engine::Application>(!options_.headless && !options_.screenshot));
    engine.recordStepTimes(options_.stats);

    const bool wantWindow = !options_.headless || options_.screenshot.has_value();
    if (wantWindow) {
        engine::WindowOptions windowOptions;
        windowOptions.width = options_.width;
        windowOptions.height = options_.height;
        windowOptions.fullscreen = options_.fullscreen;
        windowOptions.offscreen = options_.screenshot.has_value() || options_.headless;
        std::string error;
        window = engine::Window::create(windowOptions, &error);
        if (!window) {
            std::fprintf(stderr, "tumbleway: cannot open a window: %s\n", error.c_str());
            return 1;
        }
        engine.setService(window);  // the settings screen sets v-sync and the frame-rate cap on it
        SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
        input.openDevices();
        input.setScreenSize(window->drawableSize());
    } else {
        input.setScreenSize({options_.width, options_.height});
    }
    attachPlatform(engine, window.get(), options_);

    // The autopilot plays: without --scene it starts in the first game scene, after the menu.
    const auto& scenes = engine.project().scenes;
    const std::string startScene =
        options_.scene.value_or(options_.autopilot && scenes.size() > 1 ? scenes[1] : scenes.front());
    if (!engine.project().sceneIndex(startScene)) throw CommandLineError("unknown scene for --scene: " + startScene);
    engine.loadSceneNow(startScene);
    if (options_.autopilot) game::enableAutopilot(engine);

    RunStats runStats;
    double scriptClock = 0.0;  // real seconds since the loop started, as the script counts them
    auto last = std::chrono::steady_clock::now();
    const bool fixedFrames = options_.headless || options_.screenshot.has_value();
    while (!engine.quitRequested()) {
        input.beginFrame();
        if (window) {
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
                if (event.type == SDL_QUIT) engine.quit();
                input.handleEvent(event);
            }
            input.setScreenSize(window->drawableSize());
        }
        if (script) {
            script->feed(engine, input, engine.time().frameCount(), scriptClock);
            if (script->quitRequested()) break;
        }
        const auto now = std::chrono::steady_clock::now();
        const double realSeconds = fixedFrames ? kHeadlessFrameSeconds : std::chrono::duration<double>(now - last).count();
        last = now;
        scriptClock += realSeconds;
        const auto frameStarted = std::chrono::steady_clock::now();
        engine.runFrame(realSeconds);
        if (options_.stats) {
            // The driver draws behind the calls: wait for it, so the figure is the frame's cost.
            if (auto* render = engine.service<engine::RenderContext>()) render->device().finish();
            runStats.recordFrameTime(std::chrono::duration<float>(std::chrono::steady_clock::now() - frameStarted).count());
        }
        runStats.sampleFrame(engine);
        if (window) {
            if (input.keyPressed(SDLK_F12)) {
                std::string error;
                const auto saved = engine::saveTimestampedScreenshot(engine, folder.path(), &error);
                if (saved.empty()) std::fprintf(stderr, "tumbleway: cannot save a screenshot: %s\n", error.c_str());
            }
            window->present();
        }

        if (options_.steps && engine.time().physicsStepCount() >= *options_.steps) break;
        if (options_.seconds && engine.time().time() >= *options_.seconds) break;
        if (options_.screenshot && engine.time().frameCount() >= options_.frames) {
            if (!saveScreenshot(engine, *window, *options_.screenshot)) return 1;
            break;
        }
    }

    if (options_.stats) std::printf("%s\n", runStats.report(engine, stats.figures).dump().c_str());
    return 0;
}

}  // namespace app
