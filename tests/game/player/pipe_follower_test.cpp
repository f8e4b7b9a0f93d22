// The autopilot on pipes: it reads the pipe tops across a line by their metal, and balanced on
// them by its steering the real ball rolls the length of real pipe segments.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/course/pipes_platform.h"
#include "game/player/pipe_follower.h"
#include "game/player/player.h"
#include "player_world.h"
#include "scripted_clock.h"

namespace {

using game::PipeFollower;

// The pointer belongs to the template, and the finder recognises pipes by this material. A pipe
// with another material, even an equal copy, is not sure to be found.
const engine::PhysicsMaterial* metalOf(player_test::PlayerWorld& world) {
    return world.engine().templates().get("Course/Pipe").getComponent<engine::Collider>()->sharedMaterial().get();
}

TEST(PipeFollower, FindsEachPipeTopAcrossALineAndTellsAJogFromThem) {
    player_test::PlayerWorld world;
    for (float x : {-1.0f, 0.0f, 1.0f}) world.spawn("Course/Pipe").transform().setPosition({x, 0.0f, 2.0f});
    // A cross piece further on, running sideways.
    engine::GameObject& cross = world.spawn("Course/Pipe");
    // The cross piece lies at z 4.5, which is the ball's 2.0 plus the 2.5 looked ahead below. The
    // quarter turn about y lays the pipe's length along x.
    cross.transform().setPosition({-0.5f, 0.0f, 4.5f});
    cross.transform().setLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
    world.physicsSteps(1);

    const glm::vec3 ball{0.2f, 0.5f, 2.0f};
    const PipeFollower::Across line = PipeFollower::across(world.engine().scene(), ball, 0.5f, metalOf(world));
    ASSERT_EQ(line.axes.size(), 3u);
    // The axes are world x values in rising order, -1, 0 and 1. The ball stands at 0.2 so that
    // offsets from it, such as -1.2, would fail here.
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(line.axes[k], static_cast<float>(k) - 1.0f, 0.05f);
    EXPECT_FALSE(line.sideways);
    const PipeFollower::Across jog = PipeFollower::across(world.engine().scene(), ball, 2.5f, metalOf(world));
    EXPECT_TRUE(jog.axes.empty());
    EXPECT_TRUE(jog.sideways);
    // Tiles are no pipes.
    EXPECT_FALSE(PipeFollower::across(world.engine().scene(), ball, 0.5f, nullptr).any());
}

// Rolls the real ball from the start of a freshly built pipes segment; true when it reached the
// end of the pipes still on them.
bool rollsTheLength(player_test::PlayerWorld& world, bool follow) {
    engine::GameObject& segment = world.spawn("Segments/PipesWide");
    auto& pipes = *segment.getComponent<game::PipesPlatform>();
    // Equal limits leave no choice in the number and length of the pipes, so the end line at 10.5
    // suits each run.
    pipes.minPipeNum = pipes.maxPipeNum = 3;
    pipes.minLength = pipes.maxLength = 10;
    pipes.gem.reset();
    engine::Routine build = pipes.generate();
    // The segment is built in steps; all of them must be done before the ball is set on it.
    while (build.step()) {
    }
    engine::GameObject& ball = world.spawn("Prefabs/Players/SKIN_earth");
    ball.transform().setPosition({0.0f, 0.5f, 1.3f});
    auto* body = ball.getComponent<engine::Rigidbody>();
    auto* player = ball.getComponent<game::Player>();
    PipeFollower follower;
    const float step = world.engine().time().fixedDeltaTime();
    bool made = false;
    for (int i = 0; i < 1500; ++i) {
        const glm::vec3 at = ball.transform().position();
        // The ball starts at 0.5, so below 0.3 it has left the pipe tops. This is checked before
        // the end line, so a ball that falls past the end does not count. Running out of steps
        // also returns false.
        if (at.y < 0.3f) break;
        if (at.z > 10.5f) {
            made = true;
            break;
        }
        // Holds about 3 units per second: at rest 2.1 is cut to 1, at 2.5 it gives 0.35, and above
        // 3 it brakes. Without the follower, or when it has no answer, x stays 0.
        glm::vec2 steer{0.0f, std::clamp((3.0f - body->velocity().z) * 0.7f, -1.0f, 1.0f)};
        if (follow)
            if (auto intent = follower.decide(world.engine().scene(), at, body->velocity(), player->metallMat.get())) steer = intent->steer;
        player->roll(steer.x * step, steer.y * step);
        world.engine().runPhysicsStep();
    }
    for (const auto& root : world.engine().scene().roots()) root->destroy();
    // Flushed at once, so the next run does not meet this run's pipes and ball.
    world.engine().scene().flushRemovals();
    return made;
}

TEST(PipeFollower, KeepsTheBallOnThePipesToTheirEnd) {
    // Declared before the world, so it exists when the engine is built and outlives it.
    player_test::ScriptedClock clock;
    player_test::PlayerWorld world;
    world.spawn("Scene/Audio");
    int followed = 0, straight = 0;
    for (int run = 0; run < 8; ++run) {
        followed += rollsTheLength(world, true);
        // The plain run is the comparison: the follower must do strictly better, so pipes that a
        // straight roll always managed would fail the test.
        straight += rollsTheLength(world, false);
    }
    std::printf("pipe follower: %d of 8 segments rolled, %d without it\n", followed, straight);
    EXPECT_GE(followed, 6);
    EXPECT_GT(followed, straight);
}

}  // namespace
