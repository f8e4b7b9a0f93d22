/*
 * Carries play settings between a preference store and a recording as tagged text. The first
 * character gives the kind ('i' integer, 'd' real, 's' string) and the rest the value, so the
 * writing and reading halves must agree on these letters. Recording walks kPlaySettingKeys in
 * order, while applying walks whatever names the recording holds.
 */
#include "game/core/play_settings.h"

#include <charconv>

#include "engine/platform/preference_store.h"
#include "game/core/recorded_number.h"

namespace game {

namespace {

std::string valueText(const engine::StoredValue& value) {
    // Appended rather than "i" + text: GCC 12 at -O3 warns falsely about the concatenation.
    std::string out;
    if (const auto* number = std::get_if<std::int64_t>(&value)) return out.append("i").append(std::to_string(*number));
    if (const auto* real = std::get_if<double>(&value)) return out.append("d").append(exactNumberText(*real));
    // An empty stored string still gives "s", which keeps it apart from a setting that was not
    // stored.
    if (const auto* text = std::get_if<std::string>(&value)) return out.append("s").append(*text);
    return {};  // nothing stored (or a blob, which the game reads as nothing)
}

void storeValueText(engine::PreferenceStore& store, const std::string& key, const std::string& text) {
    // A setting recorded as absent leaves the store's own value in place; it does not erase it.
    if (text.empty()) return;
    const std::string body = text.substr(1);
    if (text[0] == 's') {
        store.setString(key, body);
    } else if (text[0] == 'i') {
        long long number = 0;
        // Text that starts with no number, or with one too large for the type, leaves the key
        // untouched.
        if (std::from_chars(body.data(), body.data() + body.size(), number).ec == std::errc())
            store.update(key, engine::StoreMerge::replace(static_cast<std::int64_t>(number)));
    } else if (text[0] == 'd') {
        if (const std::optional<double> real = readExactNumber(body)) store.update(key, engine::StoreMerge::replace(*real));
    }
}

}  // namespace

engine::InputRecording::Named recordPlaySettings(const engine::PreferenceStore& store) {
    engine::InputRecording::Named settings;
    for (std::string_view key : kPlaySettingKeys) settings.emplace_back(std::string(key), valueText(store.get(key)));
    return settings;
}

void applyPlaySettings(engine::PreferenceStore& store, const engine::InputRecording::Named& settings) {
    for (const auto& [key, value] : settings) storeValueText(store, key, value);
}

}  // namespace game
