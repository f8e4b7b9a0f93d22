#pragma once
// GameSession: one launch of the program from its services to its last frame. Its members are
// declared in the order they must outlive each other: the window (and its GL context) outlives
// the engine's GL objects, the run log outlives the engine (whose last run may be logged at
// teardown), and the scripted clock goes back to the system clock before the engine goes.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/command_line.h"
#include "app/run_recording.h"
#include "app/run_stats.h"
#include "app/scripted_input.h"
#include "engine/core/engine.h"
#include "engine/input/input_frame.h"
#include "engine/input/input_recorder.h"
#include "engine/input/input_recording.h"
#include "game/core/run_recorder.h"
#ifdef __EMSCRIPTEN__
#include "app/browser_page_link.h"
#endif

namespace engine {
class Input;
struct StatsReport;
class Window;
}  // namespace engine

namespace app {

class GameSession {
public:
    using Note = std::function<void(const std::string&)>;

    // `replay`, when given, is the recording the session plays again (its launch is already in
    // `options`); `seed` is where the run's random sources start.
    GameSession(const engine::Content& content, const LaunchOptions& options, std::optional<ScriptedInput> script,
                Note note, std::optional<engine::InputRecording> replay, RunSeed seed);
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // The preference store, the service stand-ins, input, the stats report and the output files.
    void attachServices();
    // The window when one is wanted (or the input's screen size without), then the render device
    // and the audio; false, with the reason on standard error, when the window cannot be made.
    bool openWindow();
    // Loads the start scene (the first game scene for the autopilot) and hands it the autopilot.
    void startScene();
    // The frame loop until the player quits or a run limit is reached.
    void runLoop();
    // Banks a run in progress, writes the session's recording and prints --stats.
    void finish();

private:
    // One frame of the program; false once it should end.
    bool frame();
    // F12 saves a picture into the data folder and says where in a toast.
    void saveScreenshotOnKey();
    // Shows the frame, timing it from the last one for --stats.
    void present();
    // A run limit or the --screenshot frame is reached (the picture is then written).
    bool limitReached();
    // The frame's input from the recording being replayed, and into the one being made; false
    // after the replay's last frame.
    bool replayAndRecord(double& realSeconds);
    // The session's recording into --record and the data folder.
    void saveRecording();

    struct ClockRestore {
        ~ClockRestore();
    };

    const engine::Content& content_;
    const LaunchOptions& options_;
    Note note_;
    std::optional<ScriptedInput> script_;
    std::shared_ptr<engine::Window> window_;
    std::ofstream runLog_;
    engine::Engine engine_;
    ClockRestore clockRestore_;
    std::filesystem::path dataFolder_;
    engine::Input* input_ = nullptr;
    engine::StatsReport* stats_ = nullptr;
    RunStats runStats_;
    int screenshotKey_ = 0;
    double scriptClock_ = 0.0;  // real seconds since the loop started, as the script counts them
    std::chrono::steady_clock::time_point last_;
    std::optional<std::chrono::steady_clock::time_point> lastShown_;  // swap-to-swap frame times
    std::optional<engine::InputRecording> replay_;  // before its player, which reads it
    RunSeed runSeed_;
    std::optional<engine::RecordingPlayer> player_;
    engine::InputFrame replayedFrame_;
    std::optional<engine::InputRecording> recording_;
    std::optional<engine::InputRecorder> recorder_;
    game::RunRecorder* runs_ = nullptr;  // each run of the session, for Watch and the kept runs
    bool keepLastRecording_ = false;  // a session that keeps progress keeps its recording too
#ifdef __EMSCRIPTEN__
    std::optional<BrowserPageLink> browserPage_;
#endif
};

}  // namespace app
