// The real ball rolls over the joins of a built grid field (real tile and stair templates) without
// bumping: it stays on the surface and gains no upward speed at the seams.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "course_world.h"
#include "rolling_ball.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody.h"
#include "game/course/grid_platform_instantiator.h"
#include "game/player/player.h"

namespace {

using course_test::CourseWorld;
using course_test::steeredStep;
using game::PlatformInstantiator;

struct Lane {
    engine::GameObject* segment = nullptr;
    glm::vec3 origin{0.0f};
};

// A field of a real template built by its routine: touching tiles, no jitter, no gems.
Lane buildField(CourseWorld& world, int rows, int tilesPerRow, bool stairsBefore,
                const char* templateName = "Segments/GridMeadow") {
    engine::GameObject& segment = world.spawn(templateName);
    segment.transform().setPosition({0.0f, 0.0f, 10.0f});
    auto& grid = *segment.getComponent<PlatformInstantiator>();
    grid.minZNumber = grid.maxZNumber = rows;
    grid.minXNumber = grid.maxXNumber = tilesPerRow;
    grid.minXInterval = grid.maxXInterval = 2.0f;
    grid.minZInterval = grid.maxZInterval = 2.0f;
    grid.xRange = 0.0f;
    grid.gem.reset();
    grid.startZOffset = 1.0f;
    grid.useStairPre = stairsBefore;
    grid.stairPreY = 2.0f;
    if (stairsBefore) grid.yPos = 2.0f;
    engine::Routine routine = grid.generate();
    while (routine.step()) {
    }
    return {&segment, segment.transform().position()};
}

TEST(GridRolling, AlongTheRowsTheBallCrossesEveryJoinSmoothly) {
    CourseWorld world;
    const Lane lane = buildField(world, 8, 1, false);
    engine::GameObject& b = course_test::rollingBall(world, lane.origin + glm::vec3(0.0f, 0.5f, 0.0f), {0.0f, 0.0f, 6.0f});
    auto* body = b.getComponent<engine::Rigidbody>();
    float highest = 0.0f, lowest = 10.0f, fastestUp = 0.0f;
    // Along the field up to its last tile (rows 2 apart, 8 rows: 14 units).
    while (b.transform().position().z < lane.origin.z + 14.0f && world.engine().time().physicsStepCount() < 2000) {
        steeredStep(world, {0.0f, 0.6f});
        highest = std::max(highest, b.transform().position().y);
        lowest = std::min(lowest, b.transform().position().y);
        fastestUp = std::max(fastestUp, body->velocity().y);
    }
    EXPECT_GE(b.transform().position().z, lane.origin.z + 14.0f) << "it rolled the whole field";
    EXPECT_LT(fastestUp, 0.2f) << "no bump at a join";
    EXPECT_LT(highest, 0.56f);
    EXPECT_GT(lowest, 0.44f);
}

TEST(GridRolling, AcrossARowTheBallCrossesTheSideJoinsSmoothly) {
    CourseWorld world;
    // One row of five touching tiles: they grow left or right from the centre, 2 apart.
    const Lane lane = buildField(world, 1, 5, false);
    float leftmost = 1e9f;
    for (const auto& child : world.engine().scene().roots())
        if (child->name() == "Tile") leftmost = std::min(leftmost, child->transform().position().x);
    engine::GameObject& b = course_test::rollingBall(world, {leftmost, 0.5f, lane.origin.z}, {6.0f, 0.0f, 0.0f});
    auto* body = b.getComponent<engine::Rigidbody>();
    float fastestUp = 0.0f, highest = 0.0f;
    while (b.transform().position().x < leftmost + 8.0f && world.engine().time().physicsStepCount() < 2000) {
        steeredStep(world, {0.6f, 0.0f});
        fastestUp = std::max(fastestUp, body->velocity().y);
        highest = std::max(highest, b.transform().position().y);
    }
    EXPECT_GE(b.transform().position().x, leftmost + 8.0f);
    EXPECT_LT(fastestUp, 0.2f);
    EXPECT_LT(highest, 0.56f);
}

TEST(GridRolling, UpTheRisingRowsOfSlopedTilesLikeOneSlope) {
    CourseWorld world;
    const Lane lane = buildField(world, 6, 1, false, "Segments/GridRising");
    const auto& grid = *lane.segment->getComponent<PlatformInstantiator>();
    ASSERT_GT(grid.yOffset, 0.0f);
    ASSERT_EQ(grid.yRange, 0.0f) << "a random rise per row would leave steps";
    // Each sloped tile rises yOffset over its 2 units, from its row's height at its centre.
    const float slope = grid.yOffset / 2.0f;
    const float centreHeight = 0.5f * std::sqrt(1.0f + slope * slope);
    auto surface = [&](float z) { return grid.yPos + (z - lane.origin.z) * slope; };
    engine::GameObject& b = course_test::rollingBall(world, {lane.origin.x, surface(lane.origin.z) + centreHeight + 0.02f, lane.origin.z - 0.5f},
                                 {0.0f, 0.0f, 5.0f});
    float aboveSlope = 0.0f, belowSlope = 0.0f;
    while (b.transform().position().z < lane.origin.z + 10.5f && world.engine().time().physicsStepCount() < 2000) {
        steeredStep(world, {0.0f, 0.6f});
        const glm::vec3 at = b.transform().position();
        if (at.z < lane.origin.z) continue;  // settling onto the slope from the start
        const float off = at.y - surface(at.z) - centreHeight;
        aboveSlope = std::max(aboveSlope, off);
        belowSlope = std::min(belowSlope, off);
    }
    EXPECT_GE(b.transform().position().z, lane.origin.z + 10.5f) << "it climbed the whole field";
    EXPECT_LT(aboveSlope, 0.05f) << "no bump where the rows meet";
    EXPECT_GT(belowSlope, -0.05f);
}

TEST(GridRolling, UpTheStairsOntoTheRaisedField) {
    CourseWorld world;
    const Lane lane = buildField(world, 4, 1, true);
    // Two ramps from the previous exit, startZOffset before the segment's origin, up to height 2.
    const float stairsStart = lane.origin.z - 1.0f;
    const float stairsEnd = stairsStart + 2.0f * PlatformInstantiator::kStairLength;
    engine::GameObject& b = course_test::rollingBall(world, {lane.origin.x, 0.55f, stairsStart + 0.2f}, {0.0f, 0.0f, 5.0f});
    float aboveRamp = 0.0f;
    while (b.transform().position().z < lane.origin.z + 6.0f && world.engine().time().physicsStepCount() < 2000) {
        steeredStep(world, {0.0f, 0.6f});
        const glm::vec3 at = b.transform().position();
        // On the ramps (the seam between them included) the ball keeps to the slope of 1 in 3;
        // the centre of a ball on that slope is 0.5 / cos(18.4 degrees) above it.
        if (at.z < stairsEnd - 0.5f) aboveRamp = std::max(aboveRamp, at.y - (at.z - stairsStart) / 3.0f - 0.527f);
    }
    EXPECT_GE(b.transform().position().z, lane.origin.z + 6.0f) << "it climbed onto the field";
    EXPECT_LT(aboveRamp, 0.05f) << "no bump at the join of the two ramps";
    for (int i = 0; i < 40; ++i) steeredStep(world, {0.0f, 0.0f});
    EXPECT_NEAR(b.transform().position().y, 2.5f, 0.06f) << "it rolls on the raised field";
}

}  // namespace
