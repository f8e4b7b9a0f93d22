#include "app/game_session.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/output_files.h"
#include "app/registration.h"
#include "app/service_setup.h"
#include "app/store_opening.h"
#include "engine/audio/audio_system.h"
#include "engine/core/allocation_counter.h"
#include "engine/core/stats_report.h"
#include "engine/input/input.h"
#include "engine/input/platform_events.h"
#include "engine/platform/application.h"
#include "engine/platform/clock.h"
#include "engine/platform/frame_loop.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/window.h"
#include "engine/render/render_context.h"
#include "engine/render/render_setup.h"
#include "game/core/seeded_run.h"
#include "game/run/autopilot.h"
#include "game/ui/toast.h"

namespace app {
namespace {

// A headless run advances by this much real time each frame, without sleeping.
constexpr double kHeadlessFrameSeconds = 1.0 / 60.0;

}  // namespace

GameSession::ClockRestore::~ClockRestore() { engine::Clock::application().useSystemTime(); }

GameSession::GameSession(const engine::Content& content, const LaunchOptions& options,
                         std::optional<ScriptedInput> script, Note note)
    : options_(options), note_(std::move(note)), script_(std::move(script)), engine_(content) {}

void GameSession::attachServices() {
    // Progress lives in the data folder; without a usable one the game plays without saving.
    const auto& store = engine_.setService(openPreferenceStore(options_.dataDir, dataFolder_));
    if (!store.saving()) dataFolder_.clear();  // nothing else is kept there either (the leaderboard)
    note_("data: " + (dataFolder_.empty() ? std::string("none, playing without saving") : dataFolder_.string()));
    app::attachServices(engine_, dataFolder_, options_);
    input_ = &engine_.setService(std::make_shared<engine::Input>());
    stats_ = &engine_.setService(std::make_shared<engine::StatsReport>());
    // Links go to the desktop's browser only from a window a player sees.
    engine_.setService(std::make_shared<engine::Application>(!options_.headless && !options_.screenshot));
    engine_.recordStepTimes(options_.stats);
    engine::allocations::setCounting(options_.stats);
    if (options_.screenshot) requireOutputFolder("--screenshot", *options_.screenshot);
    if (options_.statsFile) {
        requireOutputFolder("--stats-file", *options_.statsFile);
        runLog_.open(*options_.statsFile, std::ios::app);
        if (!runLog_) throw OutputError("cannot write --stats-file " + *options_.statsFile + ": " + std::strerror(errno));
        stats_->runLog = [this](const engine::Json& record) { runLog_ << record.dump() << '\n' << std::flush; };
    }
    if (options_.seed) game::scriptRunFromSeed(engine_, *options_.seed);
}

bool GameSession::openWindow() {
    const bool wantWindow = !options_.headless || options_.screenshot.has_value();
    if (wantWindow) {
        engine::WindowOptions windowOptions;
        windowOptions.width = options_.width;
        windowOptions.height = options_.height;
        windowOptions.fullscreen = options_.fullscreen;
        windowOptions.openGlEs = options_.gles;
        windowOptions.offscreen = options_.screenshot.has_value() || options_.headless;
        std::string error;
        window_ = engine::Window::create(windowOptions, &error);
        if (!window_) {
            std::fprintf(stderr, "tumbleway: %s\n", error.c_str());
            return false;
        }
        if (options_.unpaced) window_->setPacing(false);
        engine_.setService(window_);  // the settings screen sets v-sync and the frame-rate cap on it
        engine::PlatformEvents::start(*input_);
        input_->setScreenSize(window_->drawableSize());
    } else {
        input_->setScreenSize({options_.width, options_.height});
    }
    attachPlatform(engine_, window_.get(), options_);
    if (auto* render = engine_.service<engine::RenderContext>()) note_("renderer: " + render->device().description());
    note_("audio: " + engine::AudioSystem::of(engine_).backend().description());
    return true;
}

void GameSession::startScene() {
    // The autopilot plays: without --scene it starts in the first game scene, after the menu.
    const auto& scenes = engine_.project().scenes;
    const std::string startScene =
        options_.scene.value_or(options_.autopilot && scenes.size() > 1 ? scenes[1] : scenes.front());
    if (!engine_.project().sceneIndex(startScene)) throw CommandLineError("unknown scene for --scene: " + startScene);
    engine_.loadSceneNow(startScene);
    if (options_.autopilot) game::enableAutopilot(engine_);
}

void GameSession::runLoop() {
    screenshotKey_ = engine::Input::keyCodeFromName("F12");
    last_ = std::chrono::steady_clock::now();
    engine::FrameLoop::run(window_.get(), [this] { return frame(); });
}

bool GameSession::frame() {
    if (engine_.quitRequested()) return false;
    const std::uint64_t frameAllocationsBefore = engine::allocations::countOnThisThread();
    engine::Input& input = *input_;
    input.beginFrame();
    if (window_) {
        if (engine::PlatformEvents::pump(input)) engine_.quit();
        input.setScreenSize(window_->drawableSize());
    }
    if (script_) {
        script_->feed(engine_, input, engine_.time().frameCount(), scriptClock_);
        if (script_->quitRequested()) return false;
    }
    const bool fixedFrames = options_.headless || options_.screenshot.has_value();
    const auto now = std::chrono::steady_clock::now();
    const double realSeconds = fixedFrames ? kHeadlessFrameSeconds : std::chrono::duration<double>(now - last_).count();
    last_ = now;
    scriptClock_ += realSeconds;
    engine_.runFrame(realSeconds);
    runStats_.sampleFrame(engine_);
    if (window_) {
        saveScreenshotOnKey();
        present();
    }
    if (options_.stats) runStats_.recordFrameAllocations(engine::allocations::countOnThisThread() - frameAllocationsBefore);
    return !limitReached();
}

void GameSession::saveScreenshotOnKey() {
    if (!input_->keyPressed(screenshotKey_)) return;
    std::string error;
    const auto saved = engine::saveTimestampedScreenshot(engine_, dataFolder_, &error);
    if (saved.empty()) std::fprintf(stderr, "tumbleway: cannot save a screenshot: %s\n", error.c_str());
    game::Toast::show(engine_, saved.empty() ? "The screenshot could not be saved" : "Screenshot saved\n" + saved.string());
}

void GameSession::present() {
    // The offscreen swap finishes nothing: wait for the driver so the frame is all counted.
    if (options_.stats && window_->offscreen())
        if (auto* render = engine_.service<engine::RenderContext>()) render->device().finish();
    window_->present();
    if (options_.stats) {
        const auto shown = std::chrono::steady_clock::now();
        if (lastShown_) runStats_.recordFrameTime(std::chrono::duration<float>(shown - *lastShown_).count());
        lastShown_ = shown;
    }
}

bool GameSession::limitReached() {
    if (options_.steps && engine_.time().physicsStepCount() >= *options_.steps) return true;
    if (options_.seconds && engine_.time().time() >= *options_.seconds) return true;
    if (options_.screenshot && engine_.time().frameCount() >= options_.frames) {
        saveScreenshot(engine_, *window_, *options_.screenshot);
        return true;
    }
    return false;
}

void GameSession::finish() {
    // However the loop ended, a run in progress is banked before anything is torn down.
    engine_.runQuitHooks();
    if (options_.stats) {
        std::printf("%s\n", runStats_.report(engine_, stats_->figures).dump().c_str());
        // Out at once: a piped stdout is buffered, and an abrupt end later would lose the line.
        std::fflush(stdout);
    }
}

}  // namespace app
