/*
 * Writes a double as hexadecimal text and parses it back, so 1.5 can become 0x1.8p+0 and return as
 * 1.5.
 */
#include "game/core/recorded_number.h"

#include <cstdio>
#include <cstdlib>

namespace game {

std::string exactNumberText(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%a", value);
    return text;
}

std::optional<double> readExactNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // Leftover characters reject the text, as in "1.5x".
    if (!end || *end != '\0') return std::nullopt;
    return value;
}

}  // namespace game
