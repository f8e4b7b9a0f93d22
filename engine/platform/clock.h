#pragma once

#include <cstdint>
#include <functional>

namespace engine {

// A moment of local wall-clock time, as a calendar shows it.
struct LocalTime {
    int year = 1;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;  // 0..999
};

// Whole minutes from 0001-01-01 00:00 to the given moment in the proleptic Gregorian calendar
// (leap years every 4 years, not every 100, again every 400). Expects calendar fields in range.
std::int64_t minutesSince0001(int year, int month, int day, int hour, int minute);

// Local time for the game; reads the system clock unless a test fixed it or gave a source.
class Clock {
public:
    // Where a clock reads its time from.
    using Source = std::function<LocalTime()>;

    // A clock on system local time.
    Clock() = default;
    // The process-wide clock that game code reads; tests fix its time. Main thread only.
    static Clock& application();
    // The current system local time.
    static LocalTime systemLocalTime();

    // The current time of this clock's source.
    LocalTime now() const;
    // Millisecond part (0..999) of the current local time.
    int millisecond() const;
    // Whole minutes from 0001-01-01 00:00 local time to now.
    std::int64_t minutesSinceEpoch() const;

    // Every read returns this moment until changed.
    void setFixedTime(const LocalTime& time);
    // Every read asks this source.
    void setSource(Source source);
    // Back to the system clock.
    void useSystemTime();

private:
    Source source_;  // empty: the system clock
};

}  // namespace engine
