/*
 * Reads numbers and texts from the preference store, letting a value through when its kind and
 * range fit. A numeric read passes from readStoredFloat or readStoredInt to readStoredNumber,
 * which fetches the value and has checkedNumber judge it. A missing store or key leads silently to
 * the fallback, while a present but unusable value also prints one line to stderr, worded by
 * describe and shown.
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
    // Text is tested before storedNumber, which accepts text too, so an out-of-range "900" is
    // reported as quoted text. The cut at 40 characters keeps a damaged value from filling the
    // log.
    if (const auto* text = std::get_if<std::string>(&value)) return "the text \"" + text->substr(0, 40) + "\"";
    if (const auto* blob = std::get_if<engine::StoredBlob>(&value)) return "a blob of " + std::to_string(blob->bytes.size()) + " bytes";
    const std::optional<double> number = engine::storedNumber(value);
    if (!number) return "nothing";
    return shown(*number);
}

}  // namespace

std::string shown(double number) {
    // Whole numbers in full, so that a minute count or a 64-bit limit reads as itself.
    const bool whole = std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 1e20;
    // Below 1e20 a whole number has at most 20 digits, so sign and terminator fit as well. 90
    // prints as 90, 0.25 as 0.25 and 1e20 as 1e+20.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, whole ? "%.0f" : "%g", number);
    return buffer;
}

std::optional<double> readStoredNumber(const engine::PreferenceStore* store, std::string_view key, double min, double max,
                                       double fallback) {
    if (!store) return std::nullopt;
    const engine::StoredValue value = store->get(key);
    if (std::holds_alternative<std::monostate>(value)) return std::nullopt;
    const std::optional<double> number = checkedNumber(value, min, max);
    if (!number) {
        // A string_view need not end in a null character, so the key is printed with an explicit
        // length.
        std::fprintf(stderr, "preference store: \"%.*s\" holds %s, not a number from %s to %s; using %s\n",
                     static_cast<int>(key.size()), key.data(), describe(value).c_str(), shown(min).c_str(),
                     shown(max).c_str(), shown(fallback).c_str());
    }
    return number;
}

std::string readStoredText(const engine::PreferenceStore* store, std::string_view key, std::string_view fallback) {
    if (!store) return std::string(fallback);
    engine::StoredValue value = store->get(key);
    if (auto* text = std::get_if<std::string>(&value)) return std::move(*text);
    if (!std::holds_alternative<std::monostate>(value))
        std::fprintf(stderr, "preference store: \"%.*s\" holds %s, not a text; using \"%.*s\"\n",
                     static_cast<int>(key.size()), key.data(), describe(value).c_str(), static_cast<int>(fallback.size()),
                     fallback.data());
    return std::string(fallback);
}

std::optional<double> checkedNumber(const engine::StoredValue& value, double min, double max) {
    const std::optional<double> number = engine::storedNumber(value);
    // NaN compares false with both bounds, so without the isfinite test it would pass as in range.
    if (!number || !std::isfinite(*number) || *number < min || *number > max) return std::nullopt;
    return number;
}

float readStoredFloat(const engine::PreferenceStore* store, std::string_view key, float fallback, float min, float max) {
    const std::optional<double> number = readStoredNumber(store, key, min, max, fallback);
    return number ? static_cast<float>(*number) : fallback;
}

int readStoredInt(const engine::PreferenceStore* store, std::string_view key, int fallback, int min, int max) {
    // The range test comes before rounding: with max 10, a stored 10.4 gives the fallback, while
    // 9.6 gives 10.
    const std::optional<double> number = readStoredNumber(store, key, min, max, fallback);
    // Clamped after rounding: INT_MAX + 0.4 rounds into range, INT_MAX + 0.6 would not.
    return number ? static_cast<int>(std::clamp(std::nearbyint(*number), static_cast<double>(min), static_cast<double>(max)))
                  : fallback;
}

}  // namespace game
