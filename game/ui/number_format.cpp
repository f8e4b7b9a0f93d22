#include "game/ui/number_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace game {

namespace {

// 2^62: every double below it converts to a long long without overflow.
constexpr double kLargestExact = 4611686018427387904.0;

std::string formatLarge(double val, int dec) {
    const int digits = dec < 2 ? 0 : static_cast<int>(std::to_string(dec).size()) - 1;
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.*f", digits, val);
    return buffer;
}

}  // namespace

std::string formatScaledNumber(float val, int dec) {
    // A value that is not a number has nothing sensible to show; it must not print "nan" on the HUD.
    if (!std::isfinite(val)) val = 0.0f;
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    const double scaled = std::nearbyint(static_cast<double>(val) * (dec < 2 ? 1 : dec));
    // Beyond what a long long holds the float has no fraction left to show: print its digits.
    if (std::fabs(scaled) >= kLargestExact) return formatLarge(static_cast<double>(val), dec);
    if (dec < 2) return std::to_string(static_cast<long long>(scaled));
    const long long n = static_cast<long long>(scaled);
    // Sign and digits apart, so that a negative value reads -1.25 rather than -1.-25.
    const long long magnitude = std::llabs(n);
    const long long whole = magnitude / dec;
    const long long fraction = magnitude - static_cast<long long>(dec) * whole;
    const std::size_t digits = std::to_string(dec).size() - 1;
    std::string fractionText = std::to_string(fraction);
    if (fractionText.size() < digits) fractionText.insert(0, digits - fractionText.size(), '0');
    std::string text = n < 0 ? "-" : "";
    text += std::to_string(whole);
    text += '.';
    text += fractionText;
    return text;
}

}  // namespace game
