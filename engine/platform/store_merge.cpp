/*
 * Works out a merge's result: storedWithin first turns the stored value into a usable number, then
 * the merge's kind decides. Replace ignores that number, so its bounds don't matter.
 */
#include "engine/platform/store_merge.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

double storedWithin(const StoredValue& stored, double low, double high) {
    const std::optional<double> number = storedNumber(stored);
    if (!number || !std::isfinite(*number) || *number < low || *number > high) return low;
    return *number;
}

}  // namespace

StoredValue StoreMerge::applyTo(const StoredValue& stored) const {
    const double base = storedWithin(stored, low, high);
    switch (kind) {
        case Kind::Replace: return operand;
        case Kind::Add: {
            // In doubles: an increment near the 64-bit limit must not overflow before the clamp.
            const double sum = base + storedNumber(operand).value_or(0.0);
            // With bounds 0 to 100, a stored 95 plus 10 is clamped to 100, while a stored 250
            // counts as 0 and gives 10.
            return static_cast<std::int64_t>(std::nearbyint(std::clamp(sum, low, high)));
        }
        case Kind::KeepLarger: return std::clamp(std::max(base, storedNumber(operand).value_or(low)), low, high);
    }
    return operand;
}

}  // namespace engine
