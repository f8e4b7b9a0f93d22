#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace engine {

// Bytes stored as a blob: the game never writes one, but another program (or damage) may.
struct StoredBlob {
    std::string bytes;
    bool operator==(const StoredBlob&) const = default;
};

// One value as the preference store holds it: nothing (never written, or a NaN), a 64-bit
// integer, a double, a text or a blob.
using StoredValue = std::variant<std::monostate, std::int64_t, double, std::string, StoredBlob>;

// The number a stored value stands for, whichever kind it was written as: an integer, a double
// or a text holding a decimal number ("100", " 2.5 ", "1e3", "inf"). nullopt for nothing, for a
// blob and for a text that is not a number.
std::optional<double> storedNumber(const StoredValue& value);

// The same as an int: a double or text is rounded to the nearest whole number; nullopt when the
// number is not finite or lies outside int's range.
std::optional<int> storedInt(const StoredValue& value);

}  // namespace engine
