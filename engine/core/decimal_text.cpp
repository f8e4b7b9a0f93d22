/*
 * Reads a number in two stages: the text is first checked against a strict grammar, and only then
 * given to a stream for conversion. The stream alone would accept more, such as leading spaces or
 * trailing text. The sign and the special words are handled before that, so the stream sees only
 * unsigned decimals.
 */
#include "engine/core/decimal_text.h"

#include <cmath>
#include <limits>
#include <locale>
#include <sstream>
#include <string>

namespace engine {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Only text is lowered, so word must be given in lower case.
bool equalsIgnoringCase(std::string_view text, std::string_view word) {
    if (text.size() != word.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (lower(text[i]) != word[i]) return false;
    return true;
}

// digits [. digits] [e [sign] digits], at least one digit before the exponent.
bool isPlainDecimal(std::string_view text) {
    // digits counts both sides of the point, so "5." and ".5" pass while "." fails.
    std::size_t at = 0, digits = 0;
    while (at < text.size() && isDigit(text[at])) ++at, ++digits;
    if (at < text.size() && text[at] == '.') {
        ++at;
        while (at < text.size() && isDigit(text[at])) ++at, ++digits;
    }
    if (digits == 0) return false;
    if (at < text.size() && lower(text[at]) == 'e') {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
        std::size_t exponentDigits = 0;
        while (at < text.size() && isDigit(text[at])) ++at, ++exponentDigits;
        if (exponentDigits == 0) return false;
    }
    return at == text.size();
}

}  // namespace

DecimalReading readDecimal(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    // Takes off one minus at most: "--5" leaves "-5", which the grammar refuses, as it does "+5".
    const std::string_view unsignedText = negative ? text.substr(1) : text;
    const double sign = negative ? -1.0 : 1.0;
    if (equalsIgnoringCase(unsignedText, "inf") || equalsIgnoringCase(unsignedText, "infinity"))
        return {sign * std::numeric_limits<double>::infinity(), DecimalError::None};
    if (equalsIgnoringCase(unsignedText, "nan")) return {std::numeric_limits<double>::quiet_NaN(), DecimalError::None};
    // A default DecimalReading carries NotANumber.
    if (!isPlainDecimal(unsignedText)) return {};
    // The classic locale: a program's locale may use a comma for the decimal point.
    std::istringstream in{std::string(unsignedText)};
    in.imbue(std::locale::classic());
    double value = 0.0;
    in >> value;
    // The grammar has already passed, so a failure here concerns the size of the number, as with
    // "1e400".
    if (in.fail() || !std::isfinite(value)) return {0.0, DecimalError::OutOfRange};
    // Multiplying by the sign keeps negative zero: "-0" gives -0.0.
    return {sign * value, DecimalError::None};
}

}  // namespace engine
