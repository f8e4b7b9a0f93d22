#include "engine/platform/frame_schedule.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(FrameSchedule, PacesFramesAndNeverWaitsLongerThanOneInterval) {
    constexpr std::uint64_t kInterval = 100;
    FrameSchedule schedule;
    EXPECT_EQ(schedule.nextSlot(1000, kInterval), 1000u);  // the first frame starts at once
    EXPECT_EQ(schedule.nextSlot(1040, kInterval), 1100u);  // an early frame waits for its slot
    EXPECT_EQ(schedule.nextSlot(1150, kInterval), 1200u);
    // A late frame starts a new schedule rather than hurrying the next ones.
    EXPECT_EQ(schedule.nextSlot(1900, kInterval), 1900u);
    EXPECT_EQ(schedule.nextSlot(1910, kInterval), 2000u);
    // The counter stepped back by a minute's worth: no minute-long wait.
    const std::uint64_t back = 500;
    EXPECT_EQ(schedule.nextSlot(back, kInterval), back);
    EXPECT_EQ(schedule.nextSlot(back + 10, kInterval), back + kInterval);
    schedule.restart();
    EXPECT_EQ(schedule.nextSlot(7000, kInterval), 7000u);
}

}  // namespace
}  // namespace engine
