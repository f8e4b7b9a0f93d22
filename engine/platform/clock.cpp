/*
 * Supplies local calendar time from the system or from a replaceable source, and turns calendar
 * dates into a running minute count. The millisecond and minute readings both go through now(), so
 * a fixed time or custom source governs them too.
 */
#include "engine/platform/clock.h"

#include <chrono>
#include <ctime>

namespace engine {

namespace chr = std::chrono;

std::int64_t minutesSince0001(int year, int month, int day, int hour, int minute) {
    constexpr chr::sys_days kFirstDay = chr::year{1} / chr::January / 1;
    const chr::sys_days date =
        chr::year{year} / chr::month{static_cast<unsigned>(month)} / chr::day{static_cast<unsigned>(day)};
    // The first day counts as 0: 0001-01-02 01:30 gives 1 * 1440 + 60 + 30 = 1530.
    const std::int64_t days = (date - kFirstDay).count();
    return days * 24 * 60 + static_cast<std::int64_t>(hour) * 60 + minute;
}

Clock& Clock::application() {
    static Clock clock;
    return clock;
}

LocalTime Clock::systemLocalTime() {
    const auto now = chr::system_clock::now();
    // Rounding down, even before 1970, keeps the remainder taken below within 0..999 ms.
    const auto wholeSeconds = chr::floor<chr::seconds>(now);
    const std::time_t seconds = chr::system_clock::to_time_t(wholeSeconds);
    std::tm parts{};
    if (localtime_r(&seconds, &parts) == nullptr) {
        gmtime_r(&seconds, &parts);  // no usable time zone: UTC is the best local guess
    }
    // Time zones shift by whole seconds, so the millisecond part is the same in every zone.
    const auto millisecond = chr::duration_cast<chr::milliseconds>(now - wholeSeconds).count();
    return {parts.tm_year + 1900,         parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec,
            static_cast<int>(millisecond)};
}

LocalTime Clock::now() const {
    return source_ ? source_() : systemLocalTime();
}

int Clock::millisecond() const {
    return now().millisecond;
}

std::int64_t Clock::minutesSinceEpoch() const {
    const LocalTime time = now();
    return minutesSince0001(time.year, time.month, time.day, time.hour, time.minute);
}

void Clock::setFixedTime(const LocalTime& time) {
    // The lambda holds its own copy, so the caller's object may change or go away.
    source_ = [time] { return time; };
}

void Clock::setSource(Source source) {
    source_ = std::move(source);
}

void Clock::useSystemTime() {
    source_ = nullptr;
}

}  // namespace engine
