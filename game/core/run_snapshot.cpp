/*
 * Turns the values of a RunState that outlast a run into named texts, and such texts back into the
 * fields. Both directions spell out the same six names, so a name changed on one side only would
 * leave its field untouched on restore, with no error. The small readers decide field by field, so
 * one unreadable value does not stop the others.
 */
#include "game/core/run_snapshot.h"

#include <charconv>
#include <optional>

#include "game/core/recorded_number.h"
#include "game/core/run_state.h"

namespace game {

namespace {

std::string intText(int value) { return std::to_string(value); }

// Parses into a local and copies it only on success: empty, non-numeric or out-of-range text
// leaves `into` as it was.
void readInt(const std::string& text, int& into) {
    int value = 0;
    if (!text.empty() && std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc()) into = value;
}

void readFloat(const std::string& text, float& into) {
    if (const std::optional<double> value = readExactNumber(text)) into = static_cast<float>(*value);
}

// Accepts exactly "1" and "0", the two texts snapshotOfRun writes.
void readBool(const std::string& text, bool& into) {
    if (text == "1" || text == "0") into = text == "1";
}

}  // namespace

engine::InputRecording::Named snapshotOfRun(const RunState& run) {
    return {{"columnsStarted", run.columnsStarted ? "1" : "0"},
            {"columnsUntilGem", intText(run.columnsUntilGem)},
            {"wheelsStarted", run.wheelsStarted ? "1" : "0"},
            {"wheelDirection", intText(run.wheelDirection)},
            {"wheelsUntilFlip", intText(run.wheelsUntilFlip)},
            {"sandClockPhase", exactNumberText(run.sandClockPhase)}};
}

void restoreRun(RunState& run, const engine::InputRecording::Named& snapshot) {
    using engine::InputRecording;
    readBool(InputRecording::valueOf(snapshot, "columnsStarted"), run.columnsStarted);
    readInt(InputRecording::valueOf(snapshot, "columnsUntilGem"), run.columnsUntilGem);
    readBool(InputRecording::valueOf(snapshot, "wheelsStarted"), run.wheelsStarted);
    readInt(InputRecording::valueOf(snapshot, "wheelDirection"), run.wheelDirection);
    readInt(InputRecording::valueOf(snapshot, "wheelsUntilFlip"), run.wheelsUntilFlip);
    readFloat(InputRecording::valueOf(snapshot, "sandClockPhase"), run.sandClockPhase);
}

}  // namespace game
