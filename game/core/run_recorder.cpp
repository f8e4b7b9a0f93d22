#include "game/core/run_recorder.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/content_hash.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/random.h"
#include "game/core/ball_track_codec.h"
#include "game/core/game_manager.h"
#include "game/core/play_settings.h"
#include "game/core/recorded_number.h"
#include "game/core/run_snapshot.h"
#include "game/core/run_state.h"
#include "game/core/seeded_run.h"

namespace game {

namespace {

// What the watched run's frame held, with nothing new in it: a run held still sees no press.
void quieten(engine::InputFrame& frame) {
    frame.keysPressed.clear();
    frame.buttonsPressed.clear();
    frame.appEvents.clear();
    frame.wheel = glm::vec2(0.0f);
    std::erase_if(frame.touches, [](const engine::Touch& touch) {
        return touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled;
    });
    for (engine::Touch& touch : frame.touches) {
        touch.phase = engine::TouchPhase::Stationary;
        touch.deltaPosition = glm::vec2(0.0f);
    }
}

}  // namespace

RunRecorder& RunRecorder::install(engine::Engine& engine, RunLaunch launch) {
    auto& recorder = engine.setService(std::make_shared<RunRecorder>(engine, std::move(launch)));
    engine.setSceneBuildHook([&recorder](std::string_view scene) { recorder.sceneBuilding(scene); });
    return recorder;
}

RunRecorder* RunRecorder::find(const engine::Engine& engine) { return engine.service<RunRecorder>(); }

RunRecorder::RunRecorder(engine::Engine& engine, RunLaunch launch)
    : engine_(engine), launch_(std::move(launch)), contentHash_(engine::playContentHash(engine.content())),
      seeds_(std::uint64_t{launch_.seed} ^ 0x5EEDF0A11EDull), kept_(launch_.keptFolder, contentHash_) {
    track_.positions.reserve(kReservedSteps);
    played_.reserve();
    live_.reserve();
}

std::optional<CalendarDay> RunRecorder::dailyPlayed() const {
    const DailyCourse* daily = engine_.service<DailyCourse>();
    if (daily && daily->playing()) return daily->day();
    return std::nullopt;
}

std::uint32_t RunRecorder::nextSeed() { return static_cast<std::uint32_t>(engine::splitMix64(seeds_) >> 32); }

void RunRecorder::sceneBuilding(std::string_view scene) {
    // A run left for another scene (the menu, a retry, Watch) ends here.
    finishRun();
    if (watching() && !watchPending_) stopWatching();
    if (scene == engine_.project().scenes.front()) {
        watchPending_ = false;
        watched_.reset();
        return;
    }
    startRun(std::string(scene));
}

void RunRecorder::startRun(const std::string& scene) {
    RunState& run = RunState::of(engine_);
    if (watchPending_) {
        startWatching();
        return;
    }
    // The daily course gives every run the day's seed; otherwise each run has one of its own.
    runDaily_ = dailyPlayed();
    const std::uint32_t seed = runDaily_ ? dailySeed(*runDaily_) : firstRun_ ? launch_.seed : nextSeed();
    firstRun_ = false;
    scriptRandomFromSeed(seed, runDaily_.has_value());
    run.ghostTrack = kept_.bestTrack(scene, runDaily_);

    run_ = engine::InputRecording{};
    run_.contentHash = contentHash_;
    run_.scene = scene;
    run_.seed = seed;
    run_.options = {{"autopilot", launch_.autopilot ? "on" : "off"},
                    {"clock", launch_.scriptedClock ? "scripted" : "system"},
                    {"daily", runDaily_ ? calendarDayText(*runDaily_) : ""}};
    if (const auto* store = engine_.service<engine::PreferenceStore>()) run_.settings = recordPlaySettings(*store);
    run_.state = snapshotOfRun(run);
    frames_.restart();
    track_.positions.clear();
    score_ = 0.0f;
    recording_ = true;
}

void RunRecorder::startWatching() {
    watchPending_ = false;
    RunState& run = RunState::of(engine_);
    const engine::InputRecording& watched = *watched_;
    scriptRandomFromSeed(watched.seed, !engine::InputRecording::valueOf(watched.options, "daily").empty());
    restoreRun(run, watched.state);
    run.ghostTrack = nullptr;
    run.replaying = true;
    // The run plays from its own settings in a store that is never saved: whatever the watched
    // run does to the settings stays there.
    // A copy of the player's, for the rest it reads (the sound's volumes...).
    auto* live = engine_.service<engine::PreferenceStore>();
    std::unique_ptr<engine::PreferenceStore> stand;
    try {
        if (live && live->saving()) stand = engine::PreferenceStore::unsavedCopyOf(live->file().parent_path());
    } catch (const engine::PreferenceStoreError&) {
        stand.reset();  // the recorded settings alone, then
    }
    if (!stand) stand = engine::PreferenceStore::unsaved();
    applyPlaySettings(*stand, watched.settings);
    playerStore_ = engine_.swapService<engine::PreferenceStore>(std::move(stand));
    if (GameManager* game = run.main<GameManager>().get()) game->readStored();
    player_.emplace(watched);
    watchPaused_ = false;
}

void RunRecorder::stopWatching() {
    if (!watched_) return;
    player_.reset();
    watched_.reset();
    watchPending_ = watchPaused_ = false;
    RunState& run = RunState::of(engine_);
    run.replaying = false;
    if (playerStore_) engine_.swapService<engine::PreferenceStore>(std::move(playerStore_));
    playerStore_.reset();
    if (GameManager* game = run.main<GameManager>().get()) game->readStored();
}

bool RunRecorder::watchLastRun() {
    if (!lastRun_ || watchPending_) return false;
    watched_ = lastRun_;
    watchPending_ = true;
    engine_.loadScene(watched_->scene);
    return true;
}

float RunRecorder::watchedScore() const { return watched_ ? KeptRuns::scoreOf(*watched_).value_or(0.0f) : 0.0f; }

int RunRecorder::watchedGems() const {
    if (!watched_) return 0;
    const std::string gems = engine::InputRecording::valueOf(watched_->options, "gems");
    return gems.empty() ? 0 : std::atoi(gems.c_str());
}

void RunRecorder::frame(double& realSeconds, engine::Input& input) {
    if (player_) {
        input.captureFrame(live_);
        if (watchPaused_) {
            quieten(played_);
            input.playFrame(played_);
            realSeconds = 0.0;
            return;
        }
        bool more = false;
        try {
            more = player_->next(realSeconds, played_);
        } catch (const engine::RecordingError& error) {
            std::fprintf(stderr, "tumbleway: the run cannot be watched: %s\n", error.what());
        }
        if (more) {
            input.playFrame(played_);
            return;
        }
        // The watched run has come to its end: the player has the game-over panel again.
        stopWatching();
        return;
    }
    if (recording_) frames_.addFrame(realSeconds, input);
}

void RunRecorder::stepOfPlay(const glm::vec3& coursePosition, float score) {
    if (!recording_) return;
    track_.positions.push_back(coursePosition);
    score_ = score;
}

void RunRecorder::runEnded(int gems) {
    if (auto finished = finishRecording(gems)) lastRun_ = std::move(finished);
}

std::shared_ptr<const engine::InputRecording> RunRecorder::finishRecording(int gems) {
    if (!recording_) return nullptr;
    recording_ = false;
    auto finished = std::make_shared<engine::InputRecording>(run_);
    finished->options.emplace_back("score", exactNumberText(score_));
    finished->options.emplace_back("gems", std::to_string(gems));
    finished->frameCount = frames_.frameCount();
    finished->frames = frames_.frames();
    finished->track = encodeBallTrack(track_);
    kept_.keep(finished, std::make_shared<const BallTrack>(track_), runDaily_);
    return finished;
}

void RunRecorder::finishRun() {
    // A run left before its first step of play is not a run to keep; one left later is kept,
    // but only a run that fell is watched from its game-over panel.
    if (recording_ && track_.steps() == 0) recording_ = false;
    const GameManager* game = RunState::of(engine_).main<GameManager>().get();
    finishRecording(game ? game->gems : 0);
}

void RunRecorder::finishSession() {
    // The player's own store is the one the rest of the ending saves to.
    stopWatching();
    finishRun();
    kept_.finishWriting();
}

}  // namespace game
