/*
 * Turns whatever the preference store holds under a key into a usable number, at the cost of a
 * fallback and a line on stderr when the entry is bad. Both readers go through readChecked, which
 * tells an absent key from an unusable value and leaves the range test to checkedNumber.
 */
#include "game/core/stored_number.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/platform/preference_store.h"

namespace game {

namespace {

std::string describe(const engine::StoredValue& value) {
    // Cut to 40 characters so a long stored text cannot flood the message.
    if (const auto* text = std::get_if<std::string>(&value)) return "the text \"" + text->substr(0, 40) + "\"";
    const std::optional<double> number = engine::storedNumber(value);
    if (!number) return "nothing";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", *number);
    return buffer;
}

// The checked number under key, or nullopt (after one line when something unusable was there).
std::optional<double> readChecked(const engine::PreferenceStore* store, std::string_view key, double min, double max,
                                  double fallback) {
    if (!store) return std::nullopt;
    const engine::StoredValue value = store->get(key);
    // An absent key is an ordinary case, so the fallback is used without a message.
    if (std::holds_alternative<std::monostate>(value)) return std::nullopt;
    const std::optional<double> number = checkedNumber(value, min, max);
    if (!number) {
        // A string_view need not end in a null character, so the key is printed by its length.
        std::fprintf(stderr, "preference store: \"%.*s\" holds %s, not a number from %g to %g; using %g\n",
                     static_cast<int>(key.size()), key.data(), describe(value).c_str(), min, max, fallback);
    }
    return number;
}

}  // namespace

std::optional<double> checkedNumber(const engine::StoredValue& value, double min, double max) {
    const std::optional<double> number = engine::storedNumber(value);
    // The finiteness test is needed for NaN, which compares false with both bounds and would
    // otherwise pass as in range.
    if (!number || !std::isfinite(*number) || *number < min || *number > max) return std::nullopt;
    return number;
}

float readStoredFloat(const engine::PreferenceStore* store, std::string_view key, float fallback, float min, float max) {
    const std::optional<double> number = readChecked(store, key, min, max, fallback);
    return number ? static_cast<float>(*number) : fallback;
}

int readStoredInt(const engine::PreferenceStore* store, std::string_view key, int fallback, int min, int max) {
    const std::optional<double> number = readChecked(store, key, min, max, fallback);
    // Clamped after rounding: INT_MAX + 0.4 rounds into range, INT_MAX + 0.6 would not.
    return number ? static_cast<int>(std::clamp(std::nearbyint(*number), static_cast<double>(min), static_cast<double>(max)))
                  : fallback;
}

}  // namespace game
