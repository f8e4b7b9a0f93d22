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
#include "game/core/daily_course.h"
#include "game/core/run_snapshot.h"
#include "game/core/run_state.h"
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
                         std::optional<ScriptedInput> script, Note note, std::optional<engine::InputRecording> replay,
                         RunSeed seed)
    : content_(content), options_(options), note_(std::move(note)), script_(std::move(script)), engine_(content),
      replay_(std::move(replay)), runSeed_(seed) {}

void GameSession::attachServices() {
    // Progress lives in the data folder; without a usable one the game plays without saving.
    // A replay keeps nothing: its store holds the recorded settings, in memory.
    const auto& store =
        engine_.setService(replay_ ? storeForReplay(*replay_) : openPreferenceStore(options_.dataDir, dataFolder_));
    if (!store.saving()) dataFolder_.clear();  // nothing else is kept there either (the leaderboard)
    note_("data: " + (dataFolder_.empty() ? std::string("none, playing without saving") : dataFolder_.string()));
    app::attachServices(engine_, dataFolder_, options_, game::standInSeed(runSeed_.seed), !options_.headless && !replay_);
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
    if (options_.record) requireOutputFolder("--record", *options_.record);
    // Every run is replayable: its random sources start from its seed (and a --seed run's clock).
    if (runSeed_.scriptedClock)
        game::scriptRunFromSeed(engine_, runSeed_.seed);
    else if (runSeed_.daily)
        game::DailyCourse::begin(engine_, *runSeed_.daily);
    else
        game::scriptRandomFromSeed(runSeed_.seed);
    // Without --daily, --date is the day the main menu's Daily plays.
    if (!runSeed_.daily && options_.date)
        engine_.setService(std::make_shared<game::DailyCourse>(*game::parseCalendarDay(*options_.date), false));
    // A recording of one run starts from the values the run started from.
    if (replay_) game::restoreRun(game::RunState::of(engine_), replay_->state);
    game::RunLaunch launch{runSeed_.seed, options_.autopilot, runSeed_.scriptedClock, {}};
    if (!dataFolder_.empty()) launch.keptFolder = dataFolder_ / "replays";
    runs_ = &game::RunRecorder::install(engine_, std::move(launch));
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
    const std::string startScene = options_.scene.value_or((options_.autopilot || runSeed_.daily) && scenes.size() > 1
                                                               ? scenes[1]
                                                               : scenes.front());
    if (!engine_.project().sceneIndex(startScene)) throw CommandLineError("unknown scene for --scene: " + startScene);
    engine_.loadSceneNow(startScene);
    if (options_.autopilot) game::enableAutopilot(engine_);
    // A session that keeps progress keeps its recording too: a bug report can carry the run.
    keepLastRecording_ = !dataFolder_.empty();
    if (options_.record || keepLastRecording_) {
        recording_ = startRecording(content_, startScene, runSeed_, options_, *engine_.service<engine::PreferenceStore>());
        recorder_.emplace();
    }
    if (replay_) player_.emplace(*replay_);
}

void GameSession::runLoop() {
    screenshotKey_ = engine::Input::keyCodeFromName("F12");
    last_ = std::chrono::steady_clock::now();
#ifdef __EMSCRIPTEN__
    if (window_) browserPage_.emplace(engine_, *input_, *window_, [this] { return frame(); });
#endif
    engine::FrameLoop::run([this] { return frame(); });
}

bool GameSession::frame() {
    if (engine_.quitRequested()) return false;
    const std::uint64_t frameAllocationsBefore = engine::allocations::countOnThisThread();
    engine::Input& input = *input_;
    input.beginFrame();
    if (window_) {
        if (engine::PlatformEvents::pump(input)) engine_.quit();
#ifdef __EMSCRIPTEN__
        if (browserPage_) browserPage_->update();
#endif
        input.setScreenSize(window_->drawableSize());
    }
    if (script_) {
        script_->feed(engine_, input, engine_.time().frameCount(), scriptClock_);
        if (script_->quitRequested()) return false;
    }
    const bool fixedFrames = options_.headless || options_.screenshot.has_value();
    const auto now = std::chrono::steady_clock::now();
    double realSeconds = fixedFrames ? kHeadlessFrameSeconds : std::chrono::duration<double>(now - last_).count();
    last_ = now;
    if (!replayAndRecord(realSeconds)) return false;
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

bool GameSession::replayAndRecord(double& realSeconds) {
    // Here, after every source of input and before the frame reads any.
    if (player_) {
        if (!player_->next(realSeconds, replayedFrame_)) return false;
        input_->playFrame(replayedFrame_);
    }
    if (recorder_) recorder_->addFrame(realSeconds, *input_);
    // The session's recording holds the player's own input; a run watched again takes its place
    // from here on (it plays the same from the same live input).
    if (runs_) runs_->frame(realSeconds, *input_);
    return true;
}

void GameSession::saveRecording() {
    if (!recording_) return;
    recording_->frameCount = recorder_->frameCount();
    recording_->frames = recorder_->frames();
    if (keepLastRecording_) keepLastRecording(*recording_, dataFolder_);
    try {
        if (options_.record) recording_->save(*options_.record);
    } catch (const engine::RecordingError& error) {
        throw OutputError(error.what());
    }
}

void GameSession::saveScreenshotOnKey() {
    if (!input_->keyPressed(screenshotKey_)) return;
    std::string error;
    const auto saved = engine::saveTimestampedScreenshot(engine_, dataFolder_, &error);
    if (saved.empty()) std::fprintf(stderr, "tumbleway: cannot save a screenshot: %s\n", error.c_str());
    game::Toast::show(engine_, saved.empty() ? "The screenshot could not be saved" : "Screenshot saved\n" + saved.string());
}

void GameSession::present() {
    if (auto* render = engine_.service<engine::RenderContext>()) {
        // The offscreen swap finishes nothing: wait for the driver so the frame is all counted.
        // Otherwise the frame goes to the driver before the window waits for its time to show,
        // so that the swap then finds it drawn and shows it on time.
        if (options_.stats && window_->offscreen()) render->device().finish();
        else render->device().flush();
    }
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
    if (runs_) runs_->finishSession();
    saveRecording();
    if (options_.stats) {
        std::printf("%s\n", runStats_.report(engine_, stats_->figures).dump().c_str());
        // Out at once: a piped stdout is buffered, and an abrupt end later would lose the line.
        std::fflush(stdout);
    }
}

}  // namespace app
