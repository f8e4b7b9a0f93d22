// The mechanical hazards on their real templates: column stacks, belts that carry, wheels that
// turn in runs, hourglass boxes that turn over, swings.
#include <cmath>
#include <set>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/render/mesh_renderer.h"
#include "game/core/run_state.h"
#include "game/objects/column.h"
#include "game/objects/conveyor.h"
#include "game/objects/conveyor_grip.h"
#include "game/objects/metal_wheel.h"
#include "game/objects/sand_clock_box.h"
#include "game/objects/swing.h"
#include "hazard_world.h"

namespace {

using hazard_test::CourseWorld;
using hazard_test::childrenNamed;

// Spawns hazard templates into a CourseWorld, advances them by physics steps of 0.02 s and checks
// the fields, transforms and property blocks that result. Settings such as maxBoxes or a wheel's
// speed bounds are written between the spawn and the first step, because that step consumes them.
// Gem spacing and the hourglass phase live in RunState and pass from one object to the next, so
// those tests depend on the order of spawning. Turning hazards are judged by the angle between a
// rotation taken before a step and one taken after it.
float turnDegrees(const glm::quat& from, const glm::quat& to) {
    // The result has no sign: a turn of -3 degrees reads as 3, so callers compare it with the
    // absolute value of a rate.
    return glm::degrees(glm::angle(glm::normalize(to * glm::inverse(from))));
}

// --- Column ---------------------------------------------------------------------------------

struct ColumnCase {
    // An exclusive limit: 3 lets one or two boxes come out, and 2 leaves only one.
    int maxBoxes;
    std::set<int> counts;  // box counts that may come out
};

class ColumnStack : public ::testing::TestWithParam<ColumnCase> {};

TEST_P(ColumnStack, BuildsFewerBoxesThanMaxBoxsStackedFromItsPlaceUpwards) {
    CourseWorld world;
    std::set<int> seen;
    // Forty columns give every permitted count a chance to turn up, since the set comparison at
    // the end fails for a missing count as well as for a wrong one.
    for (int i = 0; i < 40; ++i) {
        engine::GameObject& root = world.engine().scene().createObject("Segment");
        engine::GameObject& column = world.spawn("Course/Column", &root.transform());
        column.transform().setLocalPosition({2.0f, 1.0f, 30.0f});
        // Must be set before the step below, which clones the boxes.
        column.getComponent<game::Column>()->maxBoxes = GetParam().maxBoxes;
        world.engine().runPhysicsStep();

        // The boxes are cloned beside the column, as children of its parent, so a root per column
        // keeps the count to this column alone.
        const auto boxes = childrenNamed(root, "Crate");
        seen.insert(static_cast<int>(boxes.size()));
        // Each box stands on the one below (in clone order), from the column's own place up.
        float height = 0.0f;
        for (engine::GameObject* box : boxes) {
            const glm::vec3 scale = box->transform().localScale();
            EXPECT_GE(scale.x, 0.8f);
            EXPECT_LE(scale.x, 1.5f);
            EXPECT_GE(scale.y, 0.4f);
            EXPECT_LE(scale.y, 1.0f);
            const glm::vec3 at = box->transform().localPosition();
            // The column stands at y = 1 and a box's origin is its middle. With heights 0.6 and
            // 0.8 the first box sits at 1 + 0.3 = 1.3 and the second at 1 + 0.6 + 0.4 = 2.0.
            EXPECT_NEAR(at.y, 1.0f + height + scale.y * 0.5f, 1e-5f);
            EXPECT_FLOAT_EQ(at.x, 2.0f);
            EXPECT_FLOAT_EQ(at.z, 30.0f);
            height += scale.y;
        }
        // A gem, when due, hovers half a unit above the top box.
        for (engine::GameObject* gem : childrenNamed(root, "Gem"))
            EXPECT_NEAR(gem->transform().localPosition().y, 1.0f + height + 0.5f, 1e-5f);
        root.destroy();
        world.engine().runFrame(0.0);
    }
    EXPECT_EQ(seen, GetParam().counts);
}

INSTANTIATE_TEST_SUITE_P(Hazards, ColumnStack,
                         ::testing::Values(ColumnCase{3, {1, 2}}, ColumnCase{2, {1}}));

TEST(Column, GemSpacingIsSharedByAllColumnsAndNeverReset) {
    CourseWorld world;
    game::RunState::of(world.engine()).columnsStarted = true;
    game::RunState::of(world.engine()).columnsUntilGem = 2;
    int gems = 0;
    std::vector<int> gaps;
    int sinceGem = 0;
    // Thirty columns, each on a segment of its own: one count runs through them all.
    for (int w = 0; w < 3; ++w) {
        for (int i = 0; i < 10; ++i) {
            engine::GameObject& root = world.engine().scene().createObject("Segment");
            world.spawn("Course/Column", &root.transform());
            world.engine().runPhysicsStep();
            // Counted before the gem check, so a gap includes the column that bears the gem: gems
            // on columns 3 and 7 are 4 apart.
            ++sinceGem;
            if (!childrenNamed(root, "Gem").empty()) {
                // The first gem closes no gap, as its place follows from the count of 2 set above.
                if (gems > 0) gaps.push_back(sinceGem);
                ++gems;
                sinceGem = 0;
            }
        }
    }
    // With gaps of at most 8, a first gem on column 3 would be followed by others no later than
    // columns 11, 19 and 27.
    ASSERT_GE(gems, 3);
    ASSERT_FALSE(gaps.empty());
    for (int gap : gaps) {
        EXPECT_GE(gap, 4);
        EXPECT_LE(gap, 8);
    }
}

// --- Conveyor -------------------------------------------------------------------------------

struct BeltWorld {
    CourseWorld world;
    engine::GameObject* belt = nullptr;
    game::Conveyor* conveyor = nullptr;
    explicit BeltWorld(float speed) {
        belt = &world.spawn("Course/Conveyor");
        conveyor = belt->getComponent<game::Conveyor>();
        // Written after the spawn, because onCreate sets the speed from speedMin and speedMax.
        conveyor->speed = speed;
    }
};

TEST(Conveyor, WheelsTurnAndTheTextureScrollsByTheBeltsTravel) {
    BeltWorld w(3.0f);
    game::Conveyor& c = *w.conveyor;
    ASSERT_FLOAT_EQ(c.wheelRadius, 0.2f);
    ASSERT_FLOAT_EQ(c.length, 4.0f);
    // The rim length that passes in one degree of turn, about 0.00349 units here.
    EXPECT_FLOAT_EQ(c.angleLength, 2.0f * glm::pi<float>() * 0.2f / 360.0f);
    // The loop is one wheel circumference, half at each end, plus two straight runs of 4 units:
    // 1.257 + 8 = 9.257.
    EXPECT_NEAR(c.beltLength, 0.4f * glm::pi<float>() + 8.0f, 1e-5f);

    w.world.physicsSteps(1);
    const glm::quat before = c.wheel1->transform().rotation();
    const glm::vec3 topBefore = c.side0->transform().position();
    const float offsetBefore = c.beltOffset;
    w.world.physicsSteps(1);
    // 3 units per second over 0.02 s at a rim of radius 0.2: about 17.2 degrees a step.
    EXPECT_NEAR(turnDegrees(before, c.wheel1->transform().rotation()), 17.19f, 0.02f);
    // The belt moves 0.06 units a step, and the texture repeats 10 times along the loop, so the
    // offset falls by 0.06 * 10 / 9.257 = 0.065.
    EXPECT_NEAR(offsetBefore - c.beltOffset, 3.0f * 0.02f * 10.0f / c.beltLength, 1e-5f);
    EXPECT_NEAR(offsetBefore - c.beltOffset, 0.065f, 0.001f);
    const glm::vec4 st = c.belt->propertyBlock().getVector("_MainTex_ST");
    EXPECT_EQ(st, glm::vec4(2.0f, 10.0f, 0.0f, c.beltOffset));
    // The surfaces stay where they are; only what rests on them moves.
    EXPECT_LT(glm::distance(topBefore, c.side0->transform().position()), 1e-4f);
}

TEST(Conveyor, EqualSpeedBoundsGiveThatSpeed) {
    CourseWorld world;
    engine::GameObject& belt = world.spawn("Course/Conveyor");
    auto* c = belt.getComponent<game::Conveyor>();
    c->speedMin = c->speedMax = 3.0f;
    // Called by hand so that the speed is chosen again, now from the bounds just written.
    c->onCreate();
    EXPECT_FLOAT_EQ(c->speed, 3.0f);
}

// How fast a resting ball goes after two seconds on a long belt (three laid end to end).
float carriedSpeed(bool grip) {
    CourseWorld world;
    std::vector<game::Conveyor*> belts;
    for (int i = 0; i < 3; ++i) {
        engine::GameObject& belt = world.spawn("Course/Conveyor");
        // Two wheel ends of 0.2 make a belt about 4.4 long, so a spacing of 4.5 leaves a narrow
        // gap. One belt would be too short, as a ball at 3 units per second covers up to 6 in the
        // two seconds.
        belt.transform().setPosition({0.0f, 0.0f, 4.5f * static_cast<float>(i)});
        auto* c = belt.getComponent<game::Conveyor>();
        c->speed = 3.0f;
        // Both surfaces are switched together, so the two runs differ in the grip alone.
        for (engine::Rigidbody* side : {c->side0.get(), c->side1.get()})
            side->gameObject().getComponent<game::ConveyorGrip>()->setEnabled(grip);
    }
    engine::GameObject& ball = hazard_test::ball(world, {0.0f, 0.5f, 0.8f});
    world.physicsSteps(100);
    return ball.getComponent<engine::Rigidbody>()->velocity().z;
}

TEST(Conveyor, CarriesARestingBallForwardsAtNearlyTheBeltsSpeed) {
    const float without = carriedSpeed(false);
    const float with = carriedSpeed(true);
    std::printf("belt at 3 u/s carries the ball at %.2f u/s (%.2f on friction alone)\n", with, without);
    EXPECT_GT(without, 0.0f) << "friction alone moves it the belt's way";
    EXPECT_GT(with, 0.75f * 3.0f);
    EXPECT_LT(with, 3.05f);
    EXPECT_GT(with, without + 0.5f);
}

// --- MetalWheel ----------------------------------------------------------------------------

TEST(MetalWheel, TurnsAtItsDrawnRateWithTheSignSharedInRunsOfOneOrTwo) {
    CourseWorld world;
    std::vector<int> signs;
    std::vector<game::MetalWheel*> wheels;
    for (int i = 0; i < 40; ++i) {
        engine::GameObject& wheel = world.spawn("Course/MetallWheel");
        wheel.transform().setPosition({0.0f, 0.0f, 5.0f * static_cast<float>(i)});
        auto* behaviour = wheel.getComponent<game::MetalWheel>();
        // Before the step these two fields are the bounds of the draw; afterwards speed holds the
        // drawn rate with its sign.
        behaviour->speedMin = {0.0f, 90.0f, 0.0f};
        behaviour->speed = {0.0f, 180.0f, 0.0f};
        world.engine().runPhysicsStep();  // its start, one after the other
        wheels.push_back(behaviour);
        const float rate = behaviour->speed.y;
        EXPECT_GE(std::abs(rate), 90.0f);
        EXPECT_LE(std::abs(rate), 180.0f);
        EXPECT_EQ(behaviour->speed.x, 0.0f);
        signs.push_back(rate > 0.0f ? 1 : -1);
    }
    // Runs after the first (which may have begun before this test) are one or two long.
    std::vector<int> runs{1};
    // Equal neighbours lengthen the current run and a change opens a new one: + + - + + gives 2,
    // 1, 2.
    for (std::size_t i = 1; i < signs.size(); ++i) {
        if (signs[i] == signs[i - 1]) ++runs.back();
        else runs.push_back(1);
    }
    // Forty signs in runs of at most two make at least twenty runs; this check keeps the loop
    // below from passing on too few.
    ASSERT_GE(runs.size(), 10u);
    for (std::size_t i = 1; i < runs.size(); ++i) EXPECT_LE(runs[i], 2) << "run " << i;

    game::MetalWheel& last = *wheels.back();
    const glm::quat before = last.rb->transform().rotation();
    world.engine().runPhysicsStep();
    // A step lasts 0.02 s, so a rate of 150 degrees per second turns the wheel by 3 degrees.
    EXPECT_NEAR(turnDegrees(before, last.rb->transform().rotation()), std::abs(last.speed.y) * 0.02f, 0.01f);
}

// --- SandClockBox ---------------------------------------------------------------------------

TEST(SandClockBox, ConsecutiveBoxesStartAPartOfACycleApart) {
    CourseWorld world;
    // Set before the first spawn, because the boxes' values are read straight after spawning, with
    // no step between.
    world.game().gameDifficulty = 0.1f;
    float previous = world.spawn("Course/SandClockBox").getComponent<game::SandClockBox>()->time;
    for (int i = 0; i < 30; ++i) {
        auto* box = world.spawn("Course/SandClockBox").getComponent<game::SandClockBox>();
        EXPECT_NEAR(box->timeSpeed, 0.12f, 1e-6f);
        // Each new box leaves its starting time in the run state, from where the next one is
        // offset.
        EXPECT_EQ(game::RunState::of(world.engine()).sandClockPhase, box->time);
        // Adding 1 before the remainder measures the distance forwards round the cycle: from 0.8
        // to 0.2 is 0.2 - 0.8 + 1 = 0.4.
        const float apart = std::fmod(box->time - previous + 1.0f, 1.0f);
        EXPECT_GE(apart, 0.1f - 1e-5f);
        EXPECT_LE(apart, 0.9f + 1e-5f);
        previous = box->time;
    }
}

TEST(SandClockBox, TurnsOverByExactlyHalfATurnAndFlipsTheSandInTheThirteenthStep) {
    CourseWorld world;
    engine::GameObject& object = world.spawn("Course/SandClockBox");
    auto* box = object.getComponent<game::SandClockBox>();
    // Close enough to 1 for a single step to empty the sand.
    box->time = 0.999f;
    const glm::quat start = box->rb->transform().rotation();
    const float sandScaleY = box->sand->localScale().y;
    world.engine().runPhysicsStep();  // the sand runs out: the turn-over starts
    ASSERT_TRUE(box->swap);
    int flippedAt = 0;
    int steps = 0;
    // The limit of 100 ends the loop should the turn-over never finish.
    while (box->swap && steps < 100) {
        world.engine().runPhysicsStep();
        ++steps;
        if (!flippedAt && box->sandSwapped) flippedAt = steps;
        const auto* sand = box->sandRenderer.get();
        EXPECT_EQ(sand->propertyBlock().getFloat("_T", -1.0f), box->time);
        EXPECT_EQ(box->renderer_->propertyBlock().getFloat("_T", -1.0f), box->time);
    }
    // A step makes 0.04 of the turn-over, so 12 steps reach 0.48 and the thirteenth, at 0.52, is
    // the first past the middle.
    EXPECT_EQ(flippedAt, 13);
    EXPECT_EQ(steps, 25) << "half a second at two turn-overs a second";
    // The sand is flipped by negating its y scale, which keeps its size.
    EXPECT_FLOAT_EQ(box->sand->localScale().y, -sandScaleY);
    EXPECT_EQ(box->sand->localPosition(), glm::vec3(0.0f));
    world.engine().runPhysicsStep();  // the last requested rotation is reached
    EXPECT_NEAR(turnDegrees(start, box->rb->transform().rotation()), 180.0f, 0.05f);
    const glm::vec3 axis = glm::axis(glm::normalize(box->rb->transform().rotation() * glm::inverse(start)));
    EXPECT_NEAR(std::abs(axis.y), 0.0f, 1e-3f) << "about a horizontal axis";
    EXPECT_FALSE(box->swap);
    EXPECT_LT(box->time, 0.05f) << "the sand runs again from empty";
}

// --- Swing ----------------------------------------------------------------------------------

TEST(Swing, StandsAtItsAmplitudeAtPhaseZeroAndKeepsThePhaseWithinOneTurn) {
    CourseWorld world;
    engine::GameObject& frame = world.spawn("Course/Swing");
    engine::Transform* arm = frame.transform().find("Pivot/Arm");
    ASSERT_NE(arm, nullptr);
    auto* swing = arm->gameObject().getComponent<game::Swing>();
    world.engine().runPhysicsStep();
    EXPECT_GE(swing->amplitude, swing->minAmplitude);
    EXPECT_LE(swing->amplitude, swing->maxAmplitude);
    // Phase 0 after the next step: the arm stands at +amplitude about the pivot's x axis.
    swing->angle = -swing->speed * 0.02f;
    // The step adds speed * 0.02 to the phase and so cancels the negative value set above.
    world.physicsSteps(1);
    ASSERT_NEAR(swing->angle, 0.0f, 1e-6f);
    const glm::quat pivot = arm->parent()->rotation();
    // The swing acts in the pivot's space, so the pivot's world rotation goes on the left and the
    // arm's own turn on the right.
    const glm::quat expected = pivot * glm::angleAxis(glm::radians(swing->amplitude), glm::vec3(1, 0, 0));
    EXPECT_LT(turnDegrees(expected, arm->rotation()), 0.05f);
    // 2000 steps are 40 seconds, in which a swing faster than about 0.16 radians per second passes
    // a full turn and has to wrap.
    for (int i = 0; i < 2000; ++i) {
        world.engine().runPhysicsStep();
        EXPECT_GE(swing->angle, 0.0f);
        EXPECT_LE(swing->angle, game::Swing::pi2);
    }
}

}  // namespace
