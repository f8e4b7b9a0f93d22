/*
 * Converts calendar days to and from text, derives a day's course seed, and stores the best score
 * of a daily run. The day's text form is also the tail of its preference key, so changing the
 * format would orphan scores already stored.
 */
#include "game/core/daily_course.h"

#include <charconv>
#include <chrono>
#include <cstdio>

#include "engine/core/engine.h"
#include "engine/platform/clock.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/random.h"
#include "game/core/run_state.h"
#include "game/core/game_manager.h"

namespace game {

namespace {

// Digits only: from_chars alone would accept a leading minus and stop quietly at the first other
// character. Empty text fails in from_chars.
std::optional<int> digits(std::string_view text) {
    int value = 0;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    if (std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<CalendarDay> parseCalendarDay(std::string_view text) {
    // The fixed length and dash positions make the three substrings below always in range.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const auto year = digits(text.substr(0, 4)), month = digits(text.substr(5, 2)), day = digits(text.substr(8, 2));
    if (!year || !month || !day || *year < 1) return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year{*year}, std::chrono::month{static_cast<unsigned>(*month)},
                                           std::chrono::day{static_cast<unsigned>(*day)}};
    // Refuses days the calendar lacks: 2027-02-30 or month 13 pass the digit checks but fail here.
    if (!date.ok()) return std::nullopt;
    return CalendarDay{*year, *month, *day};
}

std::string calendarDayText(const CalendarDay& day) {
    // Ten characters and the terminator fit for years up to 9999.
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.year, day.month, day.day);
    return text;
}

CalendarDay today() {
    const engine::LocalTime now = engine::Clock::application().now();
    return {now.year, now.month, now.day};
}

std::uint32_t dailySeed(const CalendarDay& day) {
    // Month and day together stay below 10000, so no two valid days share a starting number.
    std::uint64_t state = static_cast<std::uint64_t>(day.year) * 10000u + static_cast<std::uint64_t>(day.month) * 100u +
                          static_cast<std::uint64_t>(day.day);
    return static_cast<std::uint32_t>(engine::splitMix64(state) >> 32);
}

std::string DailyCourse::bestKey(const CalendarDay& day) {
    return "DailyBest-" + calendarDayText(day);
}

void DailyCourse::runEnded(engine::Engine& engine, float score) {
    const DailyCourse* daily = engine.service<DailyCourse>();
    auto* store = engine.service<engine::PreferenceStore>();
    const RunState* run = RunState::find(engine);
    // A replayed run leaves the day's best alone; without a run state the run counts as played
    // live.
    if (!daily || !store || (run && run->replaying)) return;
    // The key comes from the course's own day, not from today(), so a run that ends after midnight
    // still counts for the day whose course was played.
    store->update(bestKey(daily->day()), engine::StoreMerge::keepLarger(score, 0.0, GameManager::MAX_STORED_SCORE));
}

}  // namespace game
