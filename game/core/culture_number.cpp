#include "game/core/culture_number.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <locale>
#include <stdexcept>

namespace game {

namespace {
bool printable(char c) { return c >= 0x20 && c < 0x7f; }
}  // namespace

NumberCulture NumberCulture::user() {
    NumberCulture culture;
    try {
        const std::locale local("");
        const auto& punct = std::use_facet<std::numpunct<char>>(local);
        // The C locale groups nothing: keep the invariant culture then.
        if (punct.grouping().empty() || punct.grouping()[0] <= 0) return culture;
        culture.grouping = punct.grouping();
        // A separator that is not plain ASCII (a narrow space in one byte of a multibyte
        // locale) is written as a space; the interface font has no other.
        culture.groupSeparator = printable(punct.thousands_sep()) ? std::string(1, punct.thousands_sep()) : " ";
        culture.decimalPoint = printable(punct.decimal_point()) ? std::string(1, punct.decimal_point()) : ".";
    } catch (const std::runtime_error&) {
        // An unknown locale name in the environment.
    }
    return culture;
}

std::string formatN2(double value, const NumberCulture& culture) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    const double hundredths = std::round(std::fabs(value) * 100.0);
    // Beyond 2^63 hundredths a double no longer holds every digit; clamp rather than overflow.
    const auto cents = static_cast<std::uint64_t>(std::min(hundredths, 9.2e18));
    const std::string whole = std::to_string(cents / 100);
    const std::uint64_t fraction = cents % 100;

    // Group sizes from the right; the last one repeats, and a size of 0 ends the grouping.
    auto groupSize = [&](std::size_t index) -> std::size_t {
        const std::string& g = culture.grouping;
        if (g.empty()) return 0;
        const char size = index < g.size() ? g[index] : g.back();
        return size > 0 ? static_cast<std::size_t>(size) : 0;
    };
    std::string reversed;
    std::size_t group = 0;
    std::size_t inGroup = 0;
    for (std::size_t i = whole.size(); i-- > 0;) {
        const std::size_t size = groupSize(group);
        if (size > 0 && inGroup == size) {
            reversed.append(culture.groupSeparator.rbegin(), culture.groupSeparator.rend());
            ++group;
            inGroup = 0;
        }
        reversed.push_back(whole[i]);
        ++inGroup;
    }
    std::string out = value < 0.0 && cents > 0 ? "-" : "";
    out.append(reversed.rbegin(), reversed.rend());
    out += culture.decimalPoint;
    out += static_cast<char>('0' + fraction / 10);
    out += static_cast<char>('0' + fraction % 10);
    return out;
}

}  // namespace game
