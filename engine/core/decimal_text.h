#pragma once
// Reading a decimal number from text the same way on every standard library (some have no
// floating-point std::from_chars): the whole text must be one number in from_chars' general
// form ("-12.5", "3e-2", ".5", "inf", "nan"), with no spaces, no leading '+' and no hex.
#include <optional>
#include <string_view>

namespace engine {

enum class DecimalError { None, NotANumber, OutOfRange };

struct DecimalReading {
    double value = 0.0;
    DecimalError error = DecimalError::NotANumber;
};

DecimalReading readDecimal(std::string_view text);

// The number, or nullopt when the text is not one or it is beyond a double's range.
inline std::optional<double> parseDecimal(std::string_view text) {
    const DecimalReading reading = readDecimal(text);
    if (reading.error != DecimalError::None) return std::nullopt;
    return reading.value;
}

}  // namespace engine
