#include "game/ui/number_format.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace game {

std::string formatScaledNumber(float val, int dec) {
    // A value that is not a number has nothing sensible to show; it must not print "nan" on the HUD.
    if (!std::isfinite(val)) val = 0.0f;
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    if (dec < 2) return std::to_string(static_cast<long long>(std::nearbyint(static_cast<double>(val))));
    const long long n = static_cast<long long>(std::nearbyint(static_cast<double>(val) * dec));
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
