// Decimal numbers read from text (stored values, the command line) without floating-point
// from_chars: the same answers as it gives, on every standard library.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/decimal_text.h"

namespace engine {
namespace {

TEST(DecimalText, ReadsWhatFromCharsReadsAndRejectsTheRest) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        std::string text;
        DecimalError error;
        double value;
    };
    // The whole text has to be one number: "1 " and "12abc" fail although they begin with one. A
    // leading plus is refused, yet an exponent may carry it, so "1E+3" reads as 1000. One digit on
    // either side of the point is enough; "." has none.
    const Case cases[] = {
        {"0", DecimalError::None, 0.0},
        {"42", DecimalError::None, 42.0},
        {"-12.5", DecimalError::None, -12.5},
        {".5", DecimalError::None, 0.5},
        {"5.", DecimalError::None, 5.0},
        {"3e-2", DecimalError::None, 0.03},
        {"1E+3", DecimalError::None, 1000.0},
        {"0.1", DecimalError::None, 0.1},
        {"123456789.125", DecimalError::None, 123456789.125},
        {"inf", DecimalError::None, inf},
        {"-Infinity", DecimalError::None, -inf},
        {"1e400", DecimalError::OutOfRange, 0.0},
        {"-1e400", DecimalError::OutOfRange, 0.0},
        {"", DecimalError::NotANumber, 0.0},
        {"-", DecimalError::NotANumber, 0.0},
        {".", DecimalError::NotANumber, 0.0},
        {"+1", DecimalError::NotANumber, 0.0},
        {" 1", DecimalError::NotANumber, 0.0},
        {"1 ", DecimalError::NotANumber, 0.0},
        {"1,5", DecimalError::NotANumber, 0.0},
        {"0x10", DecimalError::NotANumber, 0.0},
        {"1e", DecimalError::NotANumber, 0.0},
        {"1e+", DecimalError::NotANumber, 0.0},
        {"e5", DecimalError::NotANumber, 0.0},
        {"12abc", DecimalError::NotANumber, 0.0},
        {"--1", DecimalError::NotANumber, 0.0},
        {"infinite", DecimalError::NotANumber, 0.0},
    };
    for (const Case& c : cases) {
        const DecimalReading reading = readDecimal(c.text);
        EXPECT_EQ(reading.error, c.error) << '"' << c.text << '"';
        // The 0.0 in the failing rows is only a filler. Where a number is expected the comparison
        // is exact, so "0.1" must give the very double of the literal 0.1.
        if (c.error == DecimalError::None) {
            EXPECT_EQ(reading.value, c.value) << '"' << c.text << '"';
        }
        // The optional form keeps no reason for a failure: "1e400" and "1e" both come back empty,
        // though their errors above differ.
        EXPECT_EQ(parseDecimal(c.text).has_value(), c.error == DecimalError::None) << '"' << c.text << '"';
    }
    // Kept out of the table because NaN is unequal to itself, so EXPECT_EQ could not pass.
    EXPECT_TRUE(std::isnan(readDecimal("NaN").value));
    // The closest double, as a correctly rounding reader gives.
    EXPECT_EQ(readDecimal("2.2250738585072014e-308").value, std::numeric_limits<double>::min());
    EXPECT_EQ(readDecimal("1.7976931348623157e308").value, std::numeric_limits<double>::max());
}

}  // namespace
}  // namespace engine
