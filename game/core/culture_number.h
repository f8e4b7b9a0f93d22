#pragma once
// Numbers in the device's culture, the way the "n2" standard format writes them: digits grouped
// with the culture's separator and exactly two decimals after its decimal mark (1,234.50).
#include <string>

namespace game {

struct NumberCulture {
    std::string groupSeparator = ",";
    std::string decimalPoint = ".";
    std::string grouping = "\3";  // group sizes from the right, as std::numpunct gives them; the last repeats

    // The user's culture from the environment; where it has none (the C locale, a broken
    // setting) the invariant one, which groups by three with "," and marks decimals with ".".
    static NumberCulture user();
};

// `value` rounded to two decimals, grouped.
std::string formatN2(double value, const NumberCulture& culture = NumberCulture::user());

}  // namespace game
