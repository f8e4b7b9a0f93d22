#pragma once
// The daily course: one course a day, the same on every machine with the same content. Its seed
// is a fixed function of the local calendar day; every run of a daily session gets that day's
// course again, and the day's best score is kept under a key of its own.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Engine;
}

namespace game {

struct CalendarDay {
    int year = 2000;
    int month = 1;
    int day = 1;
    bool operator==(const CalendarDay&) const = default;
};

// "YYYY-MM-DD" naming a real day (years 1..9999); nullopt for anything else.
std::optional<CalendarDay> parseCalendarDay(std::string_view text);
std::string calendarDayText(const CalendarDay& day);
// Today by the application clock (local time).
CalendarDay today();

// The day's seed: the upper 32 bits of SplitMix64 advanced once from the number YYYYMMDD
// (2027-01-03 is 20270103). Part of the game's promise: never change it.
std::uint32_t dailySeed(const CalendarDay& day);

// An engine service while a daily course is played.
class DailyCourse {
public:
    explicit DailyCourse(CalendarDay day) : day_(day) {}
    const CalendarDay& day() const { return day_; }
    // The preference key of a day's best score: "DailyBest-YYYY-MM-DD".
    static std::string bestKey(const CalendarDay& day);

private:
    CalendarDay day_;
};

}  // namespace game
