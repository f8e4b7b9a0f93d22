#include "app/run_recording.h"

#include <charconv>
#include <cstdio>

#include "engine/core/content.h"
#include "engine/core/content_hash.h"
#include "engine/platform/preference_store.h"
#include "game/core/play_settings.h"
#include "game/core/seeded_run.h"

namespace app {

namespace {

// A stored value as text with its kind in front, exact for doubles (hexadecimal floats).
std::string valueText(const engine::StoredValue& value) {
    // Appended rather than "i" + text: GCC 12 at -O3 warns falsely about the concatenation.
    std::string out;
    if (const auto* number = std::get_if<std::int64_t>(&value)) return out.append("i").append(std::to_string(*number));
    if (const auto* real = std::get_if<double>(&value)) {
        char text[40];
        std::snprintf(text, sizeof text, "%a", *real);
        return out.append("d").append(text);
    }
    if (const auto* text = std::get_if<std::string>(&value)) return out.append("s").append(*text);
    return {};  // nothing stored (or a blob, which the game reads as nothing)
}

void storeValueText(engine::PreferenceStore& store, const std::string& key, const std::string& text) {
    if (text.empty()) return;
    const std::string body = text.substr(1);
    if (text[0] == 's') {
        store.setString(key, body);
    } else if (text[0] == 'i') {
        long long number = 0;
        if (std::from_chars(body.data(), body.data() + body.size(), number).ec == std::errc())
            store.update(key, engine::StoreMerge::replace(static_cast<std::int64_t>(number)));
    } else if (text[0] == 'd') {
        store.update(key, engine::StoreMerge::replace(std::strtod(body.c_str(), nullptr)));
    }
}

std::string hex(std::uint64_t value) {
    char text[20];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

}  // namespace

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
    if (const std::string day = InputRecording::valueOf(recording.options, "daily"); !day.empty()) {
        run.daily = game::parseCalendarDay(day);
        if (!run.daily) throw engine::RecordingError("damaged (daily day '" + day + "')");
    }
    return run;
}

std::unique_ptr<engine::PreferenceStore> storeForReplay(const engine::InputRecording& recording) {
    auto store = engine::PreferenceStore::unsaved();
    for (const auto& [key, value] : recording.settings) storeValueText(*store, key, value);
    return store;
}

engine::InputRecording startRecording(const engine::Content& content, const std::string& scene, const RunSeed& seed,
                                      const LaunchOptions& options, const engine::PreferenceStore& store) {
    engine::InputRecording recording;
    recording.contentHash = engine::playContentHash(content);
    recording.scene = scene;
    recording.seed = seed.seed;
    recording.options = {{"autopilot", options.autopilot ? "on" : "off"},
                         {"clock", seed.scriptedClock ? "scripted" : "system"},
                         {"daily", seed.daily ? game::calendarDayText(*seed.daily) : ""}};
    for (std::string_view key : game::kPlaySettingKeys)
        recording.settings.emplace_back(std::string(key), valueText(store.get(key)));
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
        if (error) throw engine::RecordingError("cannot make " + file.parent_path().string() + ": " + error.message());
        recording.save(file);
    } catch (const engine::RecordingError& failure) {
        std::fprintf(stderr, "tumbleway: the session's recording is not kept: %s\n", failure.what());
    }
}

}  // namespace app
