/*
 * Carries a run's starting conditions into a recording and back out, so that recorded input meets
 * the same game again. For a fresh launch, chooseRunSeed picks the seed and startRecording stores
 * it in a header beside the content hash, options and settings. For a replay, loadReplay refuses a
 * recording whose content hash differs, adoptRecording turns the header back into launch options
 * and a seed, and storeForReplay rebuilds the settings.
 */
#include "app/run_recording.h"

#include <cstdio>

#include "engine/core/content.h"
#include "engine/core/content_hash.h"
#include "engine/platform/preference_store.h"
#include "game/core/play_settings.h"
#include "game/core/seeded_run.h"

namespace app {

namespace {

std::string hex(std::uint64_t value) {
    char text[20];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

}  // namespace

// An explicit seed wins over the daily course: with both given, daily stays empty.
RunSeed chooseRunSeed(const LaunchOptions& options) {
    RunSeed run;
    if (options.seed) {
        run.seed = *options.seed;
        run.scriptedClock = true;
    } else if (options.daily) {
        run.daily = options.date ? *game::parseCalendarDay(*options.date) : game::today();
        run.seed = game::dailySeed(*run.daily);
    } else {
        run.seed = game::seedFromClock();
    }
    return run;
}

engine::InputRecording loadReplay(const std::filesystem::path& file, const engine::Content& content) {
    try {
        engine::InputRecording recording = engine::InputRecording::load(file);
        const std::uint64_t ours = engine::playContentHash(content);
        // This error passes through the catch below as well, so it gains the file name just as
        // those from load do.
        if (recording.contentHash != ours)
            throw engine::RecordingError("made with other content (content " + hex(recording.contentHash) +
                                         ", this game's " + hex(ours) + ")");
        return recording;
    } catch (const engine::RecordingError& error) {
        throw engine::RecordingError(file.string() + ": " + error.what());
    }
}

RunSeed adoptRecording(const engine::InputRecording& recording, LaunchOptions& options) {
    using engine::InputRecording;
    options.scene = recording.scene;
    options.autopilot = InputRecording::valueOf(recording.options, "autopilot") == "on";
    RunSeed run;
    run.seed = recording.seed;
    run.scriptedClock = InputRecording::valueOf(recording.options, "clock") == "scripted";
    // startRecording writes an empty text when there is no daily day, so only a non-empty one is
    // parsed; one that does not parse ends the replay.
    if (const std::string day = InputRecording::valueOf(recording.options, "daily"); !day.empty()) {
        run.daily = game::parseCalendarDay(day);
        if (!run.daily) throw engine::RecordingError("damaged (daily day '" + day + "')");
    }
    return run;
}

std::unique_ptr<engine::PreferenceStore> storeForReplay(const engine::InputRecording& recording) {
    auto store = engine::PreferenceStore::unsaved();
    game::applyPlaySettings(*store, recording.settings);
    return store;
}

engine::InputRecording startRecording(const engine::Content& content, const std::string& scene, const RunSeed& seed,
                                      const LaunchOptions& options, const engine::PreferenceStore& store) {
    engine::InputRecording recording;
    recording.contentHash = engine::playContentHash(content);
    recording.scene = scene;
    recording.seed = seed.seed;
    // adoptRecording compares against these exact texts. Changing "on" or "scripted" here alone
    // would make a replay run without the autopilot or on the system clock.
    recording.options = {{"autopilot", options.autopilot ? "on" : "off"},
                         {"clock", seed.scriptedClock ? "scripted" : "system"},
                         {"daily", seed.daily ? game::calendarDayText(*seed.daily) : ""}};
    recording.settings = game::recordPlaySettings(store);
    return recording;
}

std::filesystem::path lastRecordingIn(const std::filesystem::path& dataFolder) {
    return dataFolder / "replays" / "last.replay";
}

void keepLastRecording(const engine::InputRecording& recording, const std::filesystem::path& dataFolder) {
    const std::filesystem::path file = lastRecordingIn(dataFolder);
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    try {
        // A folder that cannot be made is raised as the same error as a failed save, so both end
        // in the one line below.
        if (error) throw engine::RecordingError("cannot make " + file.parent_path().string() + ": " + error.message());
        recording.save(file);
    } catch (const engine::RecordingError& failure) {
        std::fprintf(stderr, "tumbleway: the session's recording is not kept: %s\n", failure.what());
    }
}

}  // namespace app
