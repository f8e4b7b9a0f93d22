#include "game/core/daily_course.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <limits>
#include <memory>

#include "engine/core/engine.h"
#include "engine/platform/clock.h"
#include "engine/platform/random.h"
#include "game/core/n_random.h"
#include "game/core/seeded_run.h"

namespace game {

namespace {

std::optional<int> digits(std::string_view text) {
    int value = 0;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    if (std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<CalendarDay> parseCalendarDay(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const auto year = digits(text.substr(0, 4)), month = digits(text.substr(5, 2)), day = digits(text.substr(8, 2));
    if (!year || !month || !day || *year < 1) return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year{*year}, std::chrono::month{static_cast<unsigned>(*month)},
                                           std::chrono::day{static_cast<unsigned>(*day)}};
    if (!date.ok()) return std::nullopt;
    return CalendarDay{*year, *month, *day};
}

std::string calendarDayText(const CalendarDay& day) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.year, day.month, day.day);
    return text;
}

CalendarDay today() {
    const engine::LocalTime now = engine::Clock::application().now();
    return {now.year, now.month, now.day};
}

std::uint32_t dailySeed(const CalendarDay& day) {
    std::uint64_t state = static_cast<std::uint64_t>(day.year) * 10000u + static_cast<std::uint64_t>(day.month) * 100u +
                          static_cast<std::uint64_t>(day.day);
    return static_cast<std::uint32_t>(engine::splitMix64(state) >> 32);
}

std::string DailyCourse::bestKey(const CalendarDay& day) {
    return "DailyBest-" + calendarDayText(day);
}

CalendarDay DailyCourse::dayToPlay(const engine::Engine& engine) {
    const DailyCourse* daily = engine.service<DailyCourse>();
    return daily ? daily->day() : today();
}

void DailyCourse::begin(engine::Engine& engine, CalendarDay day) {
    scriptRandomFromSeed(dailySeed(day), true);
    engine.setService(std::make_shared<DailyCourse>(day));
}

void DailyCourse::end(engine::Engine& engine) {
    DailyCourse* daily = engine.service<DailyCourse>();
    if (!daily || !daily->playing_) return;
    daily->playing_ = false;
    nRandom::seedCourse(static_cast<std::uint32_t>(nRandom::get(0, std::numeric_limits<int>::max())), false);
}

}  // namespace game
