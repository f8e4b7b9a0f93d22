#pragma once
// Recording and replaying the program's runs: what a recording keeps of the launch (scene, seed,
// the scripted clock, the daily day, the autopilot) and of the stored settings that change play,
// and how a replay takes them back.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/command_line.h"
#include "engine/input/input_recording.h"
#include "game/core/daily_course.h"

namespace engine {
class Content;
class PreferenceStore;
}  // namespace engine

namespace app {

// Where a run's random sources start.
struct RunSeed {
    std::uint32_t seed = 0;
    bool scriptedClock = false;  // --seed: the calendar is scripted too
    std::optional<game::CalendarDay> daily;
};

// The seed a launch asks for: --seed, the daily day's, or one from the clock.
RunSeed chooseRunSeed(const LaunchOptions& options);

// A recording to replay, checked against this content; RecordingError("FILE: why") otherwise.
engine::InputRecording loadReplay(const std::filesystem::path& file, const engine::Content& content);
// The launch a recording was made with, put into `options`; its seed.
RunSeed adoptRecording(const engine::InputRecording& recording, LaunchOptions& options);
// A store in memory holding the recorded settings: a replay saves nothing, banks no gems.
std::unique_ptr<engine::PreferenceStore> storeForReplay(const engine::InputRecording& recording);

// A recording's header for a run about to start.
engine::InputRecording startRecording(const engine::Content& content, const std::string& scene, const RunSeed& seed,
                                      const LaunchOptions& options, const engine::PreferenceStore& store);

// The last session's recording in the data folder: replays/last.replay. A failure to write it
// is one line on standard error; the session's progress is saved regardless.
std::filesystem::path lastRecordingIn(const std::filesystem::path& dataFolder);
void keepLastRecording(const engine::InputRecording& recording, const std::filesystem::path& dataFolder);

}  // namespace app
