#include "app/game_app.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "app/content_location.h"
#include "app/output_files.h"
#include "app/registration.h"
#include "app/run_stats.h"
#include "app/scripted_input.h"
#include "app/service_setup.h"
#include "app/store_opening.h"
#include "engine/audio/audio_system.h"
#include "engine/core/allocation_counter.h"
#include "engine/core/engine.h"
#include "engine/core/stats_report.h"
#include "engine/input/input.h"
#include "engine/input/platform_events.h"
#include "engine/platform/application.h"
#include "engine/platform/clock.h"
#include "engine/platform/frame_loop.h"
#include "engine/platform/log_file.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/quit_signals.h"
#include "engine/platform/window.h"
#include "engine/render/render_context.h"
#include "engine/render/render_setup.h"
#include "game/core/seeded_run.h"
#include "game/run/autopilot.h"
#include "game/ui/toast.h"

#ifndef TUMBLEWAY_CONTENT_DIRS
#define TUMBLEWAY_CONTENT_DIRS "content"
#endif

namespace app {
namespace {

// A headless run advances by this much real time each frame, without sleeping.
constexpr double kHeadlessFrameSeconds = 1.0 / 60.0;

}  // namespace

int GameApp::run() {
    engine::QuitSignals::install();
    registerComponents();
    // A bad script stops the program before any window opens.
    std::optional<ScriptedInput> script;
    if (options_.input) script = ScriptedInput::load(*options_.input);
    // The window (and its GL context) is declared first so that it outlives the engine's GL objects.
    std::shared_ptr<engine::Window> window;
    std::ofstream runLog;  // outlives the engine, whose last run may still be logged at teardown
    const engine::Content content = locateContent(ContentSources::fromEnvironment(TUMBLEWAY_CONTENT_DIRS));
    auto note = [this](const std::string& line) {
        if (log_) log_->line(line);
    };
    note("content: " + describeContent(content));
    engine::Engine engine(content);

    // Progress lives in the data folder; without a usable one the game plays without saving.
    std::filesystem::path dataFolder;
    const auto& store = engine.setService(openPreferenceStore(options_.dataDir, dataFolder));
    if (!store.saving()) dataFolder.clear();  // nothing else is kept there either (the leaderboard)
    note("data: " + (dataFolder.empty() ? std::string("none, playing without saving") : dataFolder.string()));
    attachServices(engine, dataFolder, options_);
    auto& input = engine.setService(std::make_shared<engine::Input>());
    auto& stats = engine.setService(std::make_shared<engine::StatsReport>());
    // Links go to the desktop's browser only from a window a player sees.
    engine.setService(std::make_shared<engine::Application>(!options_.headless && !options_.screenshot));
    engine.recordStepTimes(options_.stats);
    engine::allocations::setCounting(options_.stats);
    if (options_.screenshot) requireOutputFolder("--screenshot", *options_.screenshot);
    if (options_.statsFile) {
        requireOutputFolder("--stats-file", *options_.statsFile);
        runLog.open(*options_.statsFile, std::ios::app);
        if (!runLog) throw OutputError("cannot write --stats-file " + *options_.statsFile + ": " + std::strerror(errno));
        stats.runLog = [&runLog](const engine::Json& record) { runLog << record.dump() << '\n' << std::flush; };
    }
    // The scripted clock reads the engine's time: it goes back to the system clock before the engine goes.
    struct ClockRestore {
        ~ClockRestore() { engine::Clock::application().useSystemTime(); }
    } clockRestore;
    if (options_.seed) game::scriptRunFromSeed(engine, *options_.seed);

    const bool wantWindow = !options_.headless || options_.screenshot.has_value();
    if (wantWindow) {
        engine::WindowOptions windowOptions;
        windowOptions.width = options_.width;
        windowOptions.height = options_.height;
        windowOptions.fullscreen = options_.fullscreen;
        windowOptions.openGlEs = options_.gles;
        windowOptions.offscreen = options_.screenshot.has_value() || options_.headless;
        std::string error;
        window = engine::Window::create(windowOptions, &error);
        if (!window) {
            std::fprintf(stderr, "tumbleway: %s\n", error.c_str());
            return 1;
        }
        if (options_.unpaced) window->setPacing(false);
        engine.setService(window);  // the settings screen sets v-sync and the frame-rate cap on it
        engine::PlatformEvents::start(input);
        input.setScreenSize(window->drawableSize());
    } else {
        input.setScreenSize({options_.width, options_.height});
    }
    attachPlatform(engine, window.get(), options_);
    if (auto* render = engine.service<engine::RenderContext>()) note("renderer: " + render->device().description());
    note("audio: " + engine::AudioSystem::of(engine).backend().description());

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
    std::optional<std::chrono::steady_clock::time_point> lastShown;  // swap-to-swap frame times
    const bool fixedFrames = options_.headless || options_.screenshot.has_value();
    const int screenshotKey = engine::Input::keyCodeFromName("F12");
    // One frame of the program; false once it should end.
    auto frame = [&]() -> bool {
        if (engine.quitRequested()) return false;
        const std::uint64_t frameAllocationsBefore = engine::allocations::countOnThisThread();
        input.beginFrame();
        if (window) {
            if (engine::PlatformEvents::pump(input)) engine.quit();
            input.setScreenSize(window->drawableSize());
        }
        if (script) {
            script->feed(engine, input, engine.time().frameCount(), scriptClock);
            if (script->quitRequested()) return false;
        }
        const auto now = std::chrono::steady_clock::now();
        const double realSeconds = fixedFrames ? kHeadlessFrameSeconds : std::chrono::duration<double>(now - last).count();
        last = now;
        scriptClock += realSeconds;
        engine.runFrame(realSeconds);
        runStats.sampleFrame(engine);
        if (window) {
            if (input.keyPressed(screenshotKey)) {
                std::string error;
                const auto saved = engine::saveTimestampedScreenshot(engine, dataFolder, &error);
                if (saved.empty()) std::fprintf(stderr, "tumbleway: cannot save a screenshot: %s\n", error.c_str());
                game::Toast::show(engine, saved.empty() ? "The screenshot could not be saved"
                                                        : "Screenshot saved\n" + saved.string());
            }
            // The offscreen swap finishes nothing: wait for the driver so the frame is all counted.
            if (options_.stats && window->offscreen())
                if (auto* render = engine.service<engine::RenderContext>()) render->device().finish();
            window->present();
            if (options_.stats) {
                const auto shown = std::chrono::steady_clock::now();
                if (lastShown) runStats.recordFrameTime(std::chrono::duration<float>(shown - *lastShown).count());
                lastShown = shown;
            }
        }
        if (options_.stats) runStats.recordFrameAllocations(engine::allocations::countOnThisThread() - frameAllocationsBefore);

        if (options_.steps && engine.time().physicsStepCount() >= *options_.steps) return false;
        if (options_.seconds && engine.time().time() >= *options_.seconds) return false;
        if (options_.screenshot && engine.time().frameCount() >= options_.frames) {
            saveScreenshot(engine, *window, *options_.screenshot);
            return false;
        }
        return true;
    };
    engine::FrameLoop::run(window.get(), frame);

    // However the loop ended, a run in progress is banked before anything is torn down.
    engine.runQuitHooks();
    if (options_.stats) {
        std::printf("%s\n", runStats.report(engine, stats.figures).dump().c_str());
        // Out at once: a piped stdout is buffered, and an abrupt end later would lose the line.
        std::fflush(stdout);
    }
    return 0;
}

}  // namespace app
