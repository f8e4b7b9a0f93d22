// The autopilot's reading of the course: which way it steers and when it jumps, on grids of
// ground laid out by hand.
#include <gtest/gtest.h>

#include <functional>

#include "game/player/course_probe.h"

namespace {

using game::CourseProbe;

// A grid with ground wherever `has(row, lateral metres)` says so.
CourseProbe::Grid gridOf(const std::function<bool(int, float)>& has) {
    CourseProbe::Grid grid{};
    for (int row = 0; row <= CourseProbe::kRows; ++row)
        for (int column = 0; column < CourseProbe::kColumns; ++column) {
            const float x = static_cast<float>(column - CourseProbe::kColumns / 2) * CourseProbe::kColumnStep;
            grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = {has(row, x), 0.0f};
        }
    return grid;
}

const glm::vec3 kCruising{0.0f, 0.0f, 4.8f};

TEST(CourseProbe, OpenGroundAheadRollsOnWithoutJumping) {
    CourseProbe probe;
    const auto intent = probe.decide(gridOf([](int, float x) { return std::abs(x) < 1.0f; }), glm::vec3(0.0f), true, false);
    EXPECT_GT(intent.steer.y, 0.9f);
    EXPECT_NEAR(intent.steer.x, 0.0f, 1e-4f);
    EXPECT_FALSE(intent.jump);
    EXPECT_FALSE(intent.waiting);
}

TEST(CourseProbe, AGapWithGroundBeyondIsJumpedFromTheGroundOnly) {
    CourseProbe probe;
    // A tile under the ball, a metre and a half of nothing, then the next field.
    const auto grid = gridOf([](int row, float x) { return std::abs(x) < 1.0f && (row == 0 || row >= 4); });
    EXPECT_TRUE(probe.decide(grid, kCruising, true, false).jump);
    EXPECT_FALSE(probe.decide(grid, kCruising, false, false).jump);
    // Too far to clear even at cruising speed: no jump, the ball waits at the edge.
    const auto wide = gridOf([](int row, float x) { return std::abs(x) < 1.0f && (row == 0 || row >= 10); });
    const auto intent = probe.decide(wide, kCruising, true, false);
    EXPECT_FALSE(intent.jump);
    EXPECT_TRUE(intent.waiting);
    EXPECT_LT(intent.steer.y, 0.0f);
}

TEST(CourseProbe, SteersTowardsTheGroundThatGoesOn) {
    CourseProbe probe;
    // The field ahead lies two metres to the right; left of it nothing goes on.
    const auto grid = gridOf([](int row, float x) { return row <= 1 ? std::abs(x) < 1.0f : std::abs(x - 2.0f) < 1.0f; });
    const auto intent = probe.decide(grid, kCruising, true, false);
    EXPECT_GT(intent.steer.x, 0.2f);
    EXPECT_FALSE(intent.jump);
    const auto mirrored = gridOf([](int row, float x) { return row <= 1 ? std::abs(x) < 1.0f : std::abs(x + 2.0f) < 1.0f; });
    EXPECT_LT(probe.decide(mirrored, kCruising, true, false).steer.x, -0.2f);
}

TEST(CourseProbe, NothingAheadStopsUntilImpatient) {
    CourseProbe probe;
    const auto grid = gridOf([](int row, float x) { return row == 0 && std::abs(x) < 1.0f; });
    const auto waiting = probe.decide(grid, kCruising, true, false);
    EXPECT_TRUE(waiting.waiting);
    EXPECT_LT(waiting.steer.y, -0.9f);
    EXPECT_FALSE(waiting.jump);
    // After a long wait it goes for it and leaps at the edge.
    const auto impatient = probe.decide(grid, glm::vec3(0.0f, 0.0f, 0.2f), true, true);
    EXPECT_FALSE(impatient.waiting);
    EXPECT_GT(impatient.steer.y, 0.9f);
    EXPECT_TRUE(impatient.jump);
}

}  // namespace
