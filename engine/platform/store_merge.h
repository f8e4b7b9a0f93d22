#pragma once

#include <cstdint>
#include <string>

#include "engine/platform/stored_value.h"

namespace engine {

// How a write combines with the value stored at the moment it is written, as plain data, so
// that a write that has to wait (another program's lock) can be kept in a file and still merge
// as it would have: an increment stays an increment.
struct StoreMerge {
    enum class Kind {
        Replace,     // the stored value becomes `operand`
        Add,         // the stored number plus `operand` (an integer), kept within [low, high]
        KeepLarger,  // the larger of the stored number and `operand`, kept within [low, high]
    };
    Kind kind = Kind::Replace;
    StoredValue operand;
    // For Add and KeepLarger: a stored value that is no number, or a number outside [low, high],
    // counts as `low` (a damaged value is replaced instead of sticking for good).
    double low = 0.0;
    double high = 0.0;

    static StoreMerge replace(StoredValue value) { return {Kind::Replace, std::move(value), 0.0, 0.0}; }
    static StoreMerge add(std::int64_t amount, double low, double high) { return {Kind::Add, amount, low, high}; }
    static StoreMerge keepLarger(double candidate, double low, double high) {
        return {Kind::KeepLarger, candidate, low, high};
    }

    // The value after this merge onto `stored`: Add gives an integer, KeepLarger a double.
    StoredValue applyTo(const StoredValue& stored) const;

    bool operator==(const StoreMerge&) const = default;
};

// A change to one key.
struct StoreUpdate {
    std::string key;
    StoreMerge merge;
};

}  // namespace engine
