#pragma once
// RunRecorder: each run of the session (a game scene's start, a retry, a run from the menu)
// recorded so that it can be played again by itself: its own seed, the play settings and the
// carried-over run values it started from, its frames and the ball's track. The run that ended
// last can be watched again in the game; runs are kept in the data folder (KeptRuns), and the
// best run of a background gives the ghost its track.
//
// Watching keeps two inputs apart: the frame's live input (the player's taps on the replay's own
// controls) is kept aside in liveInput(), and Input answers what the watched run saw, so the ball
// and the run's own interface go as they went.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/input/input_frame.h"
#include "engine/input/input_recorder.h"
#include "engine/input/input_recording.h"
#include "game/core/ball_track.h"
#include "game/core/daily_course.h"
#include "game/core/kept_runs.h"

namespace engine {
class Engine;
class Input;
class PreferenceStore;
}  // namespace engine

namespace game {

// How the session's runs start.
struct RunLaunch {
    std::uint32_t seed = 0;  // the first run's; each later run draws its own from it
    bool autopilot = false;
    bool scriptedClock = false;
    std::filesystem::path keptFolder;  // where runs are kept; empty: none (a replay, no data folder)
};

class RunRecorder {
public:
    // Room for this many steps of a run's track before it grows (ten minutes of play).
    static constexpr std::size_t kReservedSteps = 30'000;

    // Made before the first scene loads; from then on every game scene starts a run.
    static RunRecorder& install(engine::Engine& engine, RunLaunch launch);
    static RunRecorder* find(const engine::Engine& engine);

    RunRecorder(engine::Engine& engine, RunLaunch launch);

    // The frame's input, after every source of it and before the frame reads any: into the run
    // being recorded; while a run is watched, replaced by the watched run's (its frame time too).
    void frame(double& realSeconds, engine::Input& input);
    // One physics step of play: where the ball is (course coordinates) and the run's score.
    void stepOfPlay(const glm::vec3& coursePosition, float score);
    // The run fell: its recording ends with this frame and is kept.
    void runEnded(int gems);
    // The session ends: a run being watched stops, a run still open is kept, and the kept files
    // are written.
    void finishSession();

    // The run that ended last (with a fall), or nullptr.
    std::shared_ptr<const engine::InputRecording> lastRun() const { return lastRun_; }
    // Plays the last run again: its scene loads at the end of the frame. False when there is none.
    bool watchLastRun();
    bool watching() const { return watched_ != nullptr; }
    // The score and gems the watched run ended with.
    float watchedScore() const;
    int watchedGems() const;
    // While watching: the run holds still (no time passes, no input reaches it) or goes on.
    void setWatchPaused(bool paused) { watchPaused_ = paused; }
    bool watchPaused() const { return watchPaused_; }
    // Back to live input and the player's own store from the next frame.
    void stopWatching();
    // The player's own input this frame while watching (else what Input answers).
    const engine::InputFrame& liveInput() const { return live_; }
    // The recording of the run being played (its frames so far), for tests.
    std::uint64_t framesThisRun() const { return frames_.frameCount(); }

private:
    void sceneBuilding(std::string_view scene);
    void startRun(const std::string& scene);
    void startWatching();
    void finishRun();
    // The run's recording made whole and kept; nullptr when no run is being recorded.
    std::shared_ptr<const engine::InputRecording> finishRecording(int gems);
    std::uint32_t nextSeed();
    // The day whose course is being played (from --daily or the menu's Daily), or none.
    std::optional<CalendarDay> dailyPlayed() const;

    engine::Engine& engine_;
    RunLaunch launch_;
    std::uint64_t contentHash_ = 0;
    std::uint64_t seeds_ = 0;  // the source of later runs' seeds
    bool firstRun_ = true;
    KeptRuns kept_;

    // The run being recorded.
    bool recording_ = false;
    engine::InputRecording run_;
    std::optional<CalendarDay> runDaily_;
    engine::InputRecorder frames_;
    BallTrack track_;
    float score_ = 0.0f;
    std::shared_ptr<const engine::InputRecording> lastRun_;

    // The run being watched.
    std::shared_ptr<const engine::InputRecording> watched_;
    bool watchPending_ = false, watchPaused_ = false;
    std::optional<engine::RecordingPlayer> player_;
    engine::InputFrame played_, live_;
    std::shared_ptr<engine::PreferenceStore> playerStore_;  // the player's, while a replay's stands in
};

}  // namespace game
