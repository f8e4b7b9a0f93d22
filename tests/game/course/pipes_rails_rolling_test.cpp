// The real ball on the real pipe and board templates: it rolls along a pipe's top, through a jog
// and over every join without a bump, and a row of jointed boards gives under it but carries it.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/physics/configurable_joint.h"
#include "engine/physics/rigidbody.h"
#include "rolling_ball.h"

namespace {

using course_test::CourseWorld;

constexpr float kPi = 3.14159265f;

// A positive angle swings +z towards +x, so 90 faces a piece along +x and -90 along -x.
glm::quat aboutVertical(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f)); }

// Lays pipe pieces the way the pipes segment does, and keeps the pipe's centre line (x, z).
struct PipeLayer {
    CourseWorld& world;
    // The pen: where the next piece goes. Pieces are placed at it first, and it moves on only
    // afterwards.
    glm::vec3 at{0.0f};
    // Each point is (x, z), so .y of these 2D vectors means z throughout. The first point is the
    // pipe's start.
    std::vector<glm::vec2> line{{0.0f, 0.0f}};

    // Places a piece at the pen without advancing it. The caller adjusts the returned object and
    // then moves the pen.
    engine::GameObject& piece(const char* name) {
        engine::GameObject& p = world.spawn(name);
        p.transform().setPosition(at);
        return p;
    }
    // Adds a bend of radius 0.5 as eight short chords. It starts at i = 1 because the bend's first
    // point is already the end of the line, and a repeated point would give nearest() a segment of
    // zero length.
    void arc(const glm::vec2& centre, float from, float to) {
        for (int i = 1; i <= 8; ++i) {
            const float a = from + (to - from) * static_cast<float>(i) / 8.0f;
            line.push_back(centre + 0.5f * glm::vec2(std::cos(a), std::sin(a)));
        }
    }
    void straight(bool reversed) {
        engine::GameObject& p = piece("Course/Pipe");
        if (reversed) {
            // Mirroring makes the piece run backwards from its origin, so it is also moved one
            // unit forward and still covers the stretch from at.z to at.z + 1.
            p.transform().setLocalScale({1.0f, 1.0f, -1.0f});
            p.transform().setPosition(at + glm::vec3(0.0f, 0.0f, 1.0f));
        }
        at.z += 1.0f;
        line.push_back({at.x, at.z});
    }
    // A jog of w - 1 units towards dir (+1: +x).
    void jog(int dir, int w) {
        const float d = static_cast<float>(dir);
        piece("Course/PipeTurn").transform().setLocalScale({d, 1.0f, 1.0f});
        // The bend's centre lies half a unit to the side. For dir +1 the angle goes from pi, which
        // is the pen itself, to pi / 2, which is half a unit out and half a unit on.
        arc({at.x + d * 0.5f, at.z}, dir > 0 ? kPi : 0.0f, dir > 0 ? kPi * 0.5f : kPi * 0.5f);
        at += glm::vec3(d * 0.5f, 0.0f, 0.5f);
        // The two turns make up one unit of sideways travel, so w - 2 cross pieces bring the total
        // to w - 1.
        for (int k = 0; k < w - 2; ++k) {
            piece("Course/Pipe").transform().setLocalRotation(aboutVertical(d * 90.0f));
            at.x += d;
            line.push_back({at.x, at.z});
        }
        engine::GameObject& back = piece("Course/PipeTurn");
        back.transform().setLocalRotation(aboutVertical(-90.0f));
        // The rotation is fixed, and the z scale alone mirrors the turn for the jog's direction.
        back.transform().setLocalScale({1.0f, 1.0f, -d});
        arc({at.x, at.z + 0.5f}, -kPi * 0.5f, dir > 0 ? 0.0f : -kPi);
        // With this the whole jog has moved the pen w - 1 units sideways and 1 forward.
        at += glm::vec3(d * 0.5f, 0.0f, 0.5f);
    }

    // The nearest point of the centre line to p, and the line's heading there.
    void nearest(const glm::vec2& p, glm::vec2& point, glm::vec2& heading) const {
        float best = 1e9f;
        // Tries every segment of the line. With fewer than two points the outputs are left
        // untouched, so callers give them starting values.
        for (std::size_t i = 1; i < line.size(); ++i) {
            const glm::vec2 a = line[i - 1], b = line[i];
            // How far along the segment p projects, clamped so that the point stays between its
            // two ends.
            const float t = std::clamp(glm::dot(p - a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
            const glm::vec2 q = a + t * (b - a);
            // On a tie the earlier segment wins, so exactly at a shared point the heading is the
            // one leading into it.
            if (glm::length(p - q) < best) {
                best = glm::length(p - q);
                point = q;
                heading = glm::normalize(b - a);
            }
        }
    }
};

class PipeRolling : public ::testing::TestWithParam<float> {};

TEST_P(PipeRolling, AlongAPipeAndThroughItsJogsTheBallNeverBumps) {
    CourseWorld world;
    PipeLayer pipe{world};
    pipe.piece("Course/PipeEnd");
    // Plain and reversed pieces alternate, so the ball crosses joins between the two kinds both
    // ways.
    for (bool reversed : {false, true, false, true}) pipe.straight(reversed);
    pipe.jog(+1, 3);
    pipe.straight(true);
    pipe.straight(false);
    // Two jogs in a row put the end of one turn straight onto the start of the next. Sideways the
    // three jogs give +2, -1 and -3, so the pipe ends at x = -2, z = 12.
    pipe.jog(-1, 2);
    pipe.jog(-1, 4);
    for (bool reversed : {true, false, false}) pipe.straight(reversed);
    pipe.piece("Course/PipeEnd").transform().setLocalRotation(aboutVertical(180.0f));
    const glm::vec2 end = pipe.line.back();

    // The ball is kept on the pipe's top by hand (a player balances it); what the pipe does to
    // it upwards is left to the physics.
    const float speed = GetParam();
    engine::GameObject& b = course_test::rollingBall(world, {0.0f, 0.5f, 0.3f}, {0.0f, 0.0f, speed});
    auto* body = b.getComponent<engine::Rigidbody>();
    // A few steps to settle, so that the first contact is not measured as a bump.
    for (int i = 0; i < 5; ++i) world.engine().runPhysicsStep();
    float fastestVertical = 0.0f, highest = 0.0f, lowest = 10.0f;
    float along = 0.0f;
    for (int i = 0; i < 2000; ++i) {
        const glm::vec3 at = b.transform().position();
        glm::vec2 point(0.0f), heading(0.0f, 1.0f);
        pipe.nearest({at.x, at.z}, point, heading);
        // Stops short of the end, before the ball can roll off the last piece. The step limit ends
        // the loop if it never gets there.
        if (glm::length(glm::vec2(at.x, at.z) - end) < 0.6f) break;
        // Bends of half a unit are taken slowly, as a player would.
        const float pace = heading.y > 0.999f ? speed : std::min(speed, 2.0f);
        // Heading times pace drives the ball on, and the second term pulls it back to the centre
        // line: 0.01 units off gives 0.1 units per second back.
        const glm::vec2 guide = heading * pace + (point - glm::vec2(at.x, at.z)) * 10.0f;
        // The vertical speed is passed through unchanged. Overwriting it would hide the very bumps
        // this test looks for.
        const glm::vec3 velocity(guide.x, body->velocity().y, guide.y);
        body->setVelocity(velocity);
        // Spin that matches rolling without slip for a radius of 0.5. At 2 units per second along
        // +z it is 4 radians per second about +x.
        body->setAngularVelocity(glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(guide.x, 0.0f, guide.y)) / 0.5f);
        world.engine().runPhysicsStep();
        along += pace * world.engine().time().fixedDeltaTime();
        fastestVertical = std::max(fastestVertical, std::abs(body->velocity().y));
        highest = std::max(highest, b.transform().position().y);
        lowest = std::min(lowest, b.transform().position().y);
    }
    const glm::vec3 at = b.transform().position();
    EXPECT_LT(glm::length(glm::vec2(at.x, at.z) - end), 0.6f) << "it followed the pipe to its end";
    // The line is about 16.7 units long, less the 0.3 start and the 0.6 stop. This sums the
    // commanded pace, so it shows that the ball did not reach the end by a short cut.
    EXPECT_GT(along, 14.0f);
    EXPECT_LT(fastestVertical, 0.05f) << "no bump at a join or a turn";
    EXPECT_LT(highest, 0.52f);
    EXPECT_GT(lowest, 0.48f) << "it rolls on the pipe's top";
}

// At 2 the pace is the same everywhere. At 5 the ball slows for bends and cross pieces and speeds
// up again on the straights.
INSTANTIATE_TEST_SUITE_P(Course, PipeRolling, ::testing::Values(2.0f, 5.0f),
                         [](const auto& info) { return info.param > 3.0f ? std::string("Fast") : std::string("Slow"); });

TEST(RailsRolling, ARowOfBoardsSagsAndSwaysUnderTheBallButCarriesIt) {
    CourseWorld world;
    // Boards laid as the rails segment lays them (some turned over), all held by one anchor.
    engine::GameObject& anchorObject = world.engine().scene().createObject("Anchor");
    // One interval beyond the last board, which lies at 7 * 1.1.
    anchorObject.transform().setPosition({0.0f, 0.0f, 8 * 1.1f});
    auto& anchor = anchorObject.addComponent<engine::Rigidbody>();
    // Kinematic, so neither gravity nor the boards' pull can move it.
    anchor.isKinematic = true;
    std::vector<engine::GameObject*> boards;
    for (int i = 0; i < 8; ++i) {
        engine::GameObject& board = world.spawn(i % 2 ? "Course/BoardSlats" : "Course/Board");
        board.transform().setPosition({i % 3 == 2 ? 0.8f : 0.0f, 0.0f, static_cast<float>(i) * 1.1f});
        // Boards 1, 2 and 3 of each four are turned half round about x, y and z in turn, and the
        // fourth is left as it is.
        board.transform().setLocalEulerAngles({i % 4 == 1 ? 180.0f : 0.0f, i % 4 == 2 ? 180.0f : 0.0f, i % 4 == 3 ? 180.0f : 0.0f});
        board.getComponent<engine::ConfigurableJoint>()->connect(&anchor);
        boards.push_back(&board);
    }
    // Lets the boards sink under their own weight first, so that rest records the unloaded row and
    // the later sag comes from the ball alone.
    world.physicsSteps(60);
    std::vector<glm::vec3> rest;
    for (engine::GameObject* board : boards) rest.push_back(board->transform().position());
    for (std::size_t i = 0; i < boards.size(); ++i)
        EXPECT_NEAR(rest[i].y, -0.04f, 0.04f) << "board " << i << " hangs a little below where it was laid";

    engine::GameObject& b = course_test::rollingBall(world, {0.0f, 0.62f, -0.2f}, {0.0f, 0.0f, 2.0f});
    float deepestSag = 0.0f, widestSway = 0.0f, lowestBall = 10.0f;
    // The finish is at z = 8.25, a little past the last board's centre at 7.7. The step limit
    // keeps a stuck ball from looping forever.
    for (int i = 0; i < 600 && b.transform().position().z < 7.5f * 1.1f; ++i) {
        course_test::steeredStep(world, {0.0f, 0.35f});
        lowestBall = std::min(lowestBall, b.transform().position().y);
        // Every board is scanned on every step, so the extremes are found wherever the ball
        // happens to be. Sag is negative, hence the minimum.
        for (std::size_t k = 0; k < boards.size(); ++k) {
            const glm::vec3 now = boards[k]->transform().position();
            deepestSag = std::min(deepestSag, now.y - rest[k].y);
            widestSway = std::max(widestSway, std::abs(now.x - rest[k].x));
        }
    }
    EXPECT_GT(b.transform().position().z, 7.5f * 1.1f) << "it crossed the whole row";
    EXPECT_GT(lowestBall, 0.3f) << "the boards carried it";
    EXPECT_LT(deepestSag, -0.01f) << "a loaded board gives";
    EXPECT_GT(deepestSag, -0.15f) << "within its joint's limit";
    EXPECT_GT(widestSway, 0.001f) << "and sways";
    // Carrying the ball must not have cost any board its joint.
    for (engine::GameObject* board : boards) EXPECT_TRUE(board->getComponent<engine::ConfigurableJoint>()->connected());

    // Without the ball the row settles back.
    b.destroy();
    // Carries out the removal before stepping on, so the ball no longer weighs on the boards.
    world.engine().scene().flushRemovals();
    world.physicsSteps(150);
    for (std::size_t k = 0; k < boards.size(); ++k)
        EXPECT_NEAR(boards[k]->transform().position().y, rest[k].y, 0.01f) << "board " << k;
}

}  // namespace
