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

// An engine service while a daily course is played (`playing`), or, not playing, the day that
// stands in for today when the main menu starts one (--date).
class DailyCourse {
public:
    explicit DailyCourse(CalendarDay day, bool playing = true) : day_(day), playing_(playing) {}
    const CalendarDay& day() const { return day_; }
    bool playing() const { return playing_; }
    // The preference key of a day's best score: "DailyBest-YYYY-MM-DD".
    static std::string bestKey(const CalendarDay& day);

    // The day a daily course started now plays: the stand-in's, else today.
    static CalendarDay dayToPlay(const engine::Engine& engine);
    // From now on the session plays `day`'s course, as --daily starts it: the random sources
    // from the day's seed, every run's course the day's.
    static void begin(engine::Engine& engine, CalendarDay day);
    // A daily session ends (the menu starts an ordinary run): courses go on run by run again,
    // from a seed drawn from play's source, so that a replayed session draws the same.
    static void end(engine::Engine& engine);

private:
    CalendarDay day_;
    bool playing_ = true;
};

}  // namespace game
