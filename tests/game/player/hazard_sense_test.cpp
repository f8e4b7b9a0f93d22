// What the autopilot makes of hazards: walls it neither rolls nor jumps across, a wall in front
// it rolls round, live mines it keeps off, and machine parts of the real templates.
#include <gtest/gtest.h>

#include <functional>

#include "game/player/course_probe.h"
#include "game/objects/sand_clock_box.h"
#include "game/player/hazard_sense.h"
#include "player_world.h"

namespace {

using game::CourseProbe;
using game::HazardSense;

// Hand-laid grids test the wall rules one at a time, then two world tests spawn real objects and
// read a grid back through CourseProbe::probe. kCentre is the column at lateral x 0, so a column's
// x is (column - kCentre) * kColumnStep; gridOf and the cell lookup of the mine test both rest on
// this. In the world tests objects are placed first, then a physics step runs, and only then is
// the grid probed.
constexpr int kCentre = CourseProbe::kColumns / 2;

// Ground where `has` says so, walls where `wall` does (lateral metres as in the probe).
CourseProbe::Grid gridOf(const std::function<bool(int, float)>& has, const std::function<bool(int, float)>& wall = {}) {
    CourseProbe::Grid grid{};
    for (int row = 0; row <= CourseProbe::kRows; ++row)
        for (int column = 0; column < CourseProbe::kColumns; ++column) {
            const float x = static_cast<float>(column - kCentre) * CourseProbe::kColumnStep;
            // `wall` may be left out, and calling an empty std::function throws, so it is tested
            // before the call.
            const bool blocked = wall && wall(row, x);
            // A wall takes the ground away from its own cell, even where `has` answers yes.
            grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = {has(row, x) && !blocked, 0.0f, blocked};
        }
    return grid;
}

const glm::vec3 kCruising{0.0f, 0.0f, 4.8f};

TEST(HazardSense, NoJumpCarriesTheBallAcrossAWall) {
    CourseProbe probe;
    auto ground = [](int row, float x) { return std::abs(x) < 1.0f && (row == 0 || row >= 4); };
    EXPECT_TRUE(probe.decide(gridOf(ground), kCruising, true, false).jump) << "a plain gap is jumped";
    // Rows 1 to 3 are already a gap, so a wall in row 2 removes no ground. The two grids differ
    // only in their blocked cells, and these alone must stop the jump.
    auto wall = [](int row, float x) { return row == 2 && std::abs(x) < 1.0f; };
    EXPECT_FALSE(probe.decide(gridOf(ground, wall), kCruising, true, false).jump);
    EXPECT_TRUE(HazardSense::jumpClear(gridOf(ground), 0, kCentre, 4, kCentre));
    EXPECT_FALSE(HazardSense::jumpClear(gridOf(ground, wall), 0, kCentre, 4, kCentre));
}

TEST(HazardSense, TheGroundBesideAWallIsNoLine) {
    auto grid = gridOf([](int, float) { return true; }, [](int row, float x) { return row == 5 && std::abs(x) < 0.1f; });
    HazardSense::widenWalls(grid);
    for (int row = 1; row <= CourseProbe::kRows; ++row)
        for (int column = 0; column < CourseProbe::kColumns; ++column) {
            // The wall in row 5 spoils its own row, the row before it and one column on either
            // side, six cells in all. Row 6, behind the wall, must stay ground.
            const bool near = (row == 4 || row == 5) && std::abs(column - kCentre) <= 1;
            EXPECT_EQ(grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)].ground, !near)
                << row << " " << column;
        }
}

TEST(HazardSense, AWallRightInFrontIsRolledRoundOnTheFreeSide) {
    // A crate in front and to the left; open ground to the right.
    auto grid = gridOf([](int, float x) { return x > -3.0f; }, [](int row, float x) { return row <= 3 && x > -1.5f && x < 0.4f; });
    // The wall covers x from -1.5 to 0.4, so from the centre the free ground is nearer on the
    // right. sidestepWall changes the intent in place.
    game::AutopilotIntent intent;
    intent.steer = {0.0f, 1.0f};
    HazardSense::sidestepWall(grid, intent);
    EXPECT_GT(intent.steer.x, 0.5f);
    EXPECT_LT(intent.steer.y, 0.0f) << "a little back, off the wall";
    // Nothing in front: the plan stands.
    game::AutopilotIntent open;
    open.steer = {0.1f, 1.0f};
    HazardSense::sidestepWall(gridOf([](int, float) { return true; }), open);
    // Compared exactly: with no wall ahead the intent must come back untouched, not merely close.
    EXPECT_EQ(open.steer, glm::vec2(0.1f, 1.0f));
}

TEST(HazardSense, ProbesReadLiveMinesAndMachinePartsOfTheRealTemplates) {
    player_test::PlayerWorld world;
    world.spawn("Course/Road");
    engine::GameObject& mine = world.spawn("Course/Mine");
    mine.transform().setPosition({0.0f, 0.1f, 3.0f});
    engine::GameObject& crate = world.spawn("Course/Crate");
    crate.transform().setPosition({-1.5f, 0.5f, 1.8f});
    world.physicsSteps(1);
    const glm::vec3 ball(0.0f, 0.5f, 0.0f);
    const CourseProbe::Grid grid = CourseProbe::probe(world.engine().scene(), ball);
    // Metres from the ball are rounded to the nearest cell. kCentre is added before the cast so
    // that columns on the left keep a valid index; z must not be negative, as row 0 is the first.
    auto cell = [&](float x, float z) {
        return grid[static_cast<std::size_t>(std::lround(z / CourseProbe::kRowStep))]
                   [static_cast<std::size_t>(kCentre + std::lround(x / CourseProbe::kColumnStep))];
    };
    EXPECT_FALSE(cell(0.0f, 3.0f).ground) << "over the mine";
    EXPECT_FALSE(cell(0.6f, 3.0f).ground) << "beside the mine";
    EXPECT_TRUE(cell(1.2f, 3.0f).ground) << "clear of the mine";
    EXPECT_TRUE(cell(2.4f, 3.0f).blocked) << "on the curb";
    EXPECT_TRUE(cell(-1.5f, 1.8f).blocked) << "on the crate";
    EXPECT_TRUE(cell(1.2f, 1.2f).ground);
    // Once gone off, a mine is no longer in the way.
    mine.destroy();
    // The frame takes zero seconds, so the destroyed mine can leave the scene without game time
    // moving on.
    world.engine().runFrame(0.0);
    world.physicsSteps(1);
    const CourseProbe::Grid after = CourseProbe::probe(world.engine().scene(), ball);
    EXPECT_TRUE(after[5][static_cast<std::size_t>(kCentre)].ground);
}

TEST(HazardSense, AnHourglassBoxAboutToTurnOverIsNoPlaceToBe) {
    player_test::PlayerWorld world;
    engine::GameObject& object = world.spawn("Course/SandClockBox");
    object.transform().setPosition({0.0f, -1.0f, 2.4f});
    auto* box = object.getComponent<game::SandClockBox>();
    world.physicsSteps(1);
    const glm::vec3 ball(0.0f, 0.5f, 0.0f);
    box->time = 0.2f;
    EXPECT_TRUE(CourseProbe::probe(world.engine().scene(), ball)[4][kCentre].ground);
    // `time` gains timeSpeed a second and the turn comes at 1. With a timeSpeed of 0.2, for
    // example, this sets 0.9. The probe follows with no step between, so it judges exactly this
    // value.
    box->time = 1.0f - 0.5f * box->timeSpeed;  // half a second to go
    EXPECT_FALSE(CourseProbe::probe(world.engine().scene(), ball)[4][kCentre].ground);
}

}  // namespace
