// The daily course: a stable seed per calendar day, the same course whatever the ball does, and
// the day's best kept under its own key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_world.h"
#include "engine/platform/clock.h"
#include "game/core/daily_course.h"
#include "game/core/n_random.h"
#include "game/core/progress.h"
#include "game/core/run_state.h"
#include "game/core/seeded_run.h"
#include "game/course/game_platform.h"
#include "game/course/platform_manager.h"
#include "game/run/autopilot.h"

namespace {

using game::CalendarDay;

// Each text is parsed, and a text that names a real day is also written back. The way back must
// give the very same characters, so year 1 has to come out padded as "0001". The leap day is
// accepted for 2028 and refused for 2027, and a trailing space or a leading sign is enough to
// refuse a text.
TEST(DailyCourse, DaysAreReadOnlyAsRealDates) {
    struct Case {
        const char* text;
        std::optional<CalendarDay> day;
    };
    const Case cases[] = {
        {"2027-01-03", CalendarDay{2027, 1, 3}}, {"2028-02-29", CalendarDay{2028, 2, 29}},
        {"0001-12-31", CalendarDay{1, 12, 31}},  {"2027-02-29", std::nullopt},
        {"2027-13-01", std::nullopt},            {"2027-00-10", std::nullopt},
        {"2027-1-3", std::nullopt},              {"2027/01/03", std::nullopt},
        {"0000-01-01", std::nullopt},            {"2027-01-03 ", std::nullopt},
        {"+027-01-03", std::nullopt},            {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(game::parseCalendarDay(c.text), c.day) << c.text;
        if (c.day) {
            EXPECT_EQ(game::calendarDayText(*c.day), c.text);
        }
    }
}

TEST(DailyCourse, TheSeedIsAFixedFunctionOfTheDay) {
    // Pinned: every machine, and every later version, gives a day the same course.
    EXPECT_EQ(game::dailySeed({2027, 1, 3}), 0x328f2ba6u);
    // A day read from text must lead to the same seed as one built from numbers.
    EXPECT_EQ(game::dailySeed({2027, 1, 3}), game::dailySeed(*game::parseCalendarDay("2027-01-03")));
    EXPECT_NE(game::dailySeed({2027, 1, 3}), game::dailySeed({2027, 1, 4}));
    EXPECT_NE(game::dailySeed({2027, 1, 3}), game::dailySeed({2028, 1, 3}));
    EXPECT_EQ(game::DailyCourse::bestKey({2027, 1, 3}), "DailyBest-2027-01-03");
}

// The segments the course lays in `frames` frames of Meadow from `seed`, in order, with the
// autopilot playing or the ball left alone.
std::vector<std::string> courseOf(std::uint32_t seed, bool autopilot, int frames) {
    coretest::World world;
    // The random source is scripted before the scene loads, so that draws made while loading
    // already come from the seed.
    game::scriptRandomFromSeed(seed, true);
    world.engine->loadSceneNow("Meadow");
    if (autopilot) game::enableAutopilot(*world.engine);
    std::vector<std::string> segments;
    const game::GamePlatform* last = nullptr;
    for (int frame = 0; frame < frames; ++frame) {
        world.engine->runFrame(1.0 / 60.0);
        game::PlatformManager* manager = game::RunState::of(*world.engine).main<game::PlatformManager>().get();
        // There may be no platform manager yet, or no platform under construction; both count as
        // nothing being built.
        const game::GamePlatform* building = manager ? manager->currentPlat.get() : nullptr;
        // A segment usually stays current over many frames, so its name is added only in the frame
        // where the pointer changes. The pointer kept from the frame before is compared and never
        // followed.
        if (building && building != last) segments.push_back(building->gameObject().name());
        last = building;
    }
    // The random source is shared by the whole program and outlives this world, so it goes back to
    // the clock before the next test draws from it.
    game::nRandom::feedFromClock();
    return segments;
}

TEST(DailyCourse, TheDaysCourseIsTheSameWhateverTheBallDoes) {
    const std::uint32_t today = game::dailySeed({2027, 1, 3});
    const auto played = courseOf(today, true, 1500);
    const auto idle = courseOf(today, false, 1500);
    ASSERT_GE(played.size(), 6u);
    ASSERT_GE(idle.size(), 3u);
    // A ball left alone gets fewer segments laid than one that is played, so only the shared
    // beginning is compared: with 9 segments against 4, the first 4 must match. The minimum sizes
    // asserted above keep this from comparing two empty lists.
    const std::size_t common = std::min(played.size(), idle.size());
    EXPECT_EQ(std::vector(played.begin(), played.begin() + static_cast<std::ptrdiff_t>(common)),
              std::vector(idle.begin(), idle.begin() + static_cast<std::ptrdiff_t>(common)));
    // Another day lays another course.
    EXPECT_NE(courseOf(game::dailySeed({2027, 1, 4}), true, 1500), played);
}

TEST(DailyCourse, TheDaysBestKeepsTheLargerScoreAndOnlyInADailySession) {
    coretest::World world;
    game::Progress::of(*world.engine).recordDailyBest(50.0f);  // not a daily session: nothing kept
    EXPECT_FALSE(world.store->hasKey("DailyBest-2027-01-03"));
    world.engine->setService(std::make_shared<game::DailyCourse>(CalendarDay{2027, 1, 3}));
    // The middle score is the largest: 75.5 must replace 40, and the 60 that follows must leave it
    // in place.
    for (float score : {40.0f, 75.5f, 60.0f}) game::Progress::of(*world.engine).recordDailyBest(score);
    EXPECT_FLOAT_EQ(world.store->getFloat("DailyBest-2027-01-03", 0.0f), 75.5f);
    EXPECT_FALSE(world.store->hasKey("DailyBest-2027-01-04"));
}

}  // namespace
