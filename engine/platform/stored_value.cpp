/*
 * Turns a stored value of whichever kind into a number: storedNumber() converts by kind, and
 * storedInt() builds on it for doubles and texts, adding rounding and a range check.
 */
#include "engine/platform/stored_value.h"

#include <climits>
#include <cmath>
#include <string_view>

#include "engine/core/decimal_text.h"

namespace engine {

namespace {

std::optional<double> parseNumber(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    // A number too large for a double is no number either.
    return parseDecimal(text);
}

}  // namespace

std::optional<double> storedNumber(const StoredValue& value) {
    if (const auto* integer = std::get_if<std::int64_t>(&value)) return static_cast<double>(*integer);
    if (const auto* real = std::get_if<double>(&value)) return *real;
    if (const auto* text = std::get_if<std::string>(&value)) return parseNumber(*text);
    return std::nullopt;
}

std::optional<int> storedInt(const StoredValue& value) {
    if (const auto* integer = std::get_if<std::int64_t>(&value)) {
        // Integers are checked as 64-bit values, without a detour through double.
        if (*integer < INT_MIN || *integer > INT_MAX) return std::nullopt;
        return static_cast<int>(*integer);
    }
    const std::optional<double> number = storedNumber(value);
    if (!number || !std::isfinite(*number)) return std::nullopt;
    // Under the default rounding mode halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
    const double rounded = std::nearbyint(*number);
    // Checked after rounding, because casting an out-of-range double is undefined: 2147483647.4
    // rounds to INT_MAX and passes, 2147483647.5 rounds past it.
    if (rounded < static_cast<double>(INT_MIN) || rounded > static_cast<double>(INT_MAX)) return std::nullopt;
    return static_cast<int>(rounded);
}

}  // namespace engine
