/*
 * Checks the minute count from 0001-01-01 and the Clock that reports it. Expected values come from
 * independent routes: a plain day count, a known Unix time and the C library's own clock. The
 * Clock tests then switch between a fixed time, a caller's function and system time, and check
 * that each switch takes effect on the next read.
 */
#include "engine/platform/clock.h"

#include <gtest/gtest.h>

#include <ctime>

namespace engine {
namespace {

// Days from 0001-01-01 to the given date, counted year by year and month by month.
std::int64_t countDays(int year, int month, int day) {
    const auto leap = [](int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; };
    const int monthLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    std::int64_t days = 0;
    for (int y = 1; y < year; ++y) {
        days += leap(y) ? 366 : 365;
    }
    for (int m = 1; m < month; ++m) {
        // Only finished months are added, so 29 February gets its extra day from the day argument:
        // 31 + 29 - 1 = 59 days into the year.
        days += monthLengths[m - 1] + (m == 2 && leap(year) ? 1 : 0);
    }
    // Minus one because 0001-01-01 itself is day 0.
    return days + day - 1;
}

// 1970-01-01 is day 719162 counted from 0001-01-01 (the epoch of .NET-style tick counts).
constexpr std::int64_t kUnixEpochDay = 719162;

TEST(MinutesSince0001, KnownDates) {
    struct Case {
        int year, month, day, hour, minute;
        std::int64_t expected;
    };
    // The last case comes to about 5.26 billion minutes, which does not fit in 32 bits.
    const Case cases[] = {
        {1, 1, 1, 0, 0, 0},
        {1, 1, 1, 0, 59, 59},
        {1, 1, 2, 0, 0, 1440},
        {1, 3, 1, 0, 0, (31 + 28) * 1440},  // year 1 is not a leap year
        {1970, 1, 1, 0, 0, kUnixEpochDay * 1440},
        // 2026-12-23T12:34:00Z is Unix time 1798029240 (date -u -d '2026-12-23 12:34' +%s).
        {2026, 12, 23, 12, 34, kUnixEpochDay * 1440 + 1798029240 / 60},
        {2000, 2, 29, 23, 59, countDays(2000, 2, 29) * 1440 + 23 * 60 + 59},
        {2024, 2, 29, 12, 0, countDays(2024, 2, 29) * 1440 + 12 * 60},
        {9999, 12, 31, 23, 59, countDays(9999, 12, 31) * 1440 + 1439},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day << " " << c.hour << ":"
                                        << c.minute);
        EXPECT_EQ(minutesSince0001(c.year, c.month, c.day, c.hour, c.minute), c.expected);
    }
}

TEST(MinutesSince0001, CenturyLeapRules) {
    // One day across the end of February: two in a leap year, one otherwise.
    const auto februaryEndDays = [](int year) {
        // Both times are midnight, so the division is exact: 2880 / 1440 = 2 in a leap year.
        return (minutesSince0001(year, 3, 1, 0, 0) - minutesSince0001(year, 2, 28, 0, 0)) / 1440;
    };
    EXPECT_EQ(februaryEndDays(1900), 1);  // divisible by 100: not leap
    EXPECT_EQ(februaryEndDays(2000), 2);  // divisible by 400: leap
    EXPECT_EQ(februaryEndDays(2023), 1);
    EXPECT_EQ(februaryEndDays(2024), 2);
}

TEST(Clock, FixedTimeIsWhatItReads) {
    Clock clock;
    // The 56 seconds do not show in the minute count, which equals that of 12:34:00.
    clock.setFixedTime({2026, 12, 23, 12, 34, 56, 789});
    EXPECT_EQ(clock.millisecond(), 789);
    EXPECT_EQ(clock.minutesSinceEpoch(), kUnixEpochDay * 1440 + 1798029240 / 60);
    int calls = 0;
    // The counter serves as the millisecond, so reading 1 and then 2 proves that the source is
    // called once per read and its result is not kept.
    clock.setSource([&] { return LocalTime{1, 1, 2, 0, 1, 0, ++calls}; });
    EXPECT_EQ(clock.millisecond(), 1);
    EXPECT_EQ(clock.millisecond(), 2);
    EXPECT_EQ(clock.minutesSinceEpoch(), 1441);
}

TEST(Clock, SystemTimeMatchesTheUnixClockInLocalTime) {
    Clock clock;
    // Fixed first, so that useSystemTime has something to undo.
    clock.setFixedTime({});
    clock.useSystemTime();
    // The minute may roll over during the test, so the reading is bracketed by two Unix times
    // instead of compared with one.
    const std::time_t before = std::time(nullptr);
    const std::int64_t minutes = clock.minutesSinceEpoch();
    const std::time_t after = std::time(nullptr);
    std::tm local{};
    localtime_r(&before, &local);
    const auto expectedAt = [&](std::time_t t) {
        // Adding the zone's offset turns UTC into local time: 3600 seconds adds 60 minutes.
        return kUnixEpochDay * 1440 + (static_cast<std::int64_t>(t) + local.tm_gmtoff) / 60;
    };
    EXPECT_GE(minutes, expectedAt(before));
    EXPECT_LE(minutes, expectedAt(after));
    const int millisecond = clock.millisecond();
    EXPECT_GE(millisecond, 0);
    EXPECT_LE(millisecond, 999);
}

TEST(Clock, ApplicationClockCanBeFixedAndReleased) {
    Clock& clock = Clock::application();
    EXPECT_EQ(&clock, &Clock::application());
    clock.setFixedTime({1, 1, 1, 0, 0, 0, 5});
    EXPECT_EQ(Clock::application().minutesSinceEpoch(), 0);
    // The application clock is shared by the whole process; left fixed, it would still read year 1
    // in later tests.
    clock.useSystemTime();
    EXPECT_GT(Clock::application().minutesSinceEpoch(), kUnixEpochDay * 1440);
}

}  // namespace
}  // namespace engine
