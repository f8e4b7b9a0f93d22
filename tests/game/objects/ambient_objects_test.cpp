// Birds, wind and thunder: the flight square's wrap, the wing phase, the bounds of pitch and
// turning rate, the updraft's fall-off with height (and that it holds a real body up), and the
// flash's rise, decay and global value.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/template_store.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/clock.h"
#include "engine/render/render_context.h"
#include "game/core/n_random.h"
#include "game/core/run_state.h"
#include "game/course/course_world.h"
#include "game/objects/bird_controller.h"
#include "game/objects/thunder.h"
#include "game/objects/wind.h"

namespace {

using course_test::CourseWorld;

// A bird of the real template, with its creation draws done.
game::Bird& spawnBird(CourseWorld& world, const glm::vec3& at) {
    engine::GameObject& bird = world.spawn("World/Bird");
    bird.transform().setPosition(at);
    return *bird.getComponent<game::Bird>();
}

TEST(BirdController, WrapsRoundTheSquareAtItsEdge) {
    struct Case {
        glm::vec3 offset;   // from the centre
        glm::vec3 expected; // after the wrap, from the centre
    } cases[] = {
        {{0, 0, -51}, {0, 0, 49}},
        {{0, 0, -50}, {0, 0, -50}},
        {{0, 0, 50.5f}, {0, 0, -49.5f}},
        {{-60, 0, 0}, {40, 0, 0}},
        {{51, 0, -51}, {-49, 0, 49}},
    };
    CourseWorld world;
    game::BirdController controller;
    const glm::vec3 centre(3.0f, 0.0f, 40.0f);
    for (const Case& c : cases) {
        game::Bird& bird = spawnBird(world, centre + c.offset);
        // A pitch and turn of zero keep the move to the wrap alone (forces act in the simulation).
        controller.flyBird(bird, centre, 0.0f);
        const glm::vec3 moved = bird.transform().position() - centre;
        EXPECT_NEAR(moved.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(moved.z, c.expected.z, 1e-4f);
    }
}

TEST(BirdController, WingPhaseEasesWhileGlidingAndWrapsWhileFlapping) {
    CourseWorld world;
    game::BirdController controller;
    game::Bird& glider = spawnBird(world, {0, 0, 0});
    glider.fly = false;
    glider.evolution = 0.5f;
    controller.flyBird(glider, glm::vec3(0.0f), 0.02f);
    EXPECT_NEAR(glider.evolution, 0.52f, 1e-5f);

    game::Bird& flapper = spawnBird(world, {0, 0, 0});
    flapper.fly = true;
    flapper.evolution = 6.25f;
    controller.flyBird(flapper, glm::vec3(0.0f), 0.02f);
    EXPECT_NEAR(flapper.evolution, 6.55f - 6.2832f, 1e-4f);
    engine::PropertyBlock block;
    flapper.renderer_->getPropertyBlock(block);
    EXPECT_FLOAT_EQ(block.getFloat("_T", -1.0f), flapper.evolution);
}

TEST(BirdController, AFlockStaysInBoundsAndUnderTheContentRoot) {
    CourseWorld world;
    engine::GameObject& root = world.engine().scene().createObject("Content");
    game::RunState::of(world.engine()).content = &root.transform();
    engine::GameObject& centre = world.engine().scene().createObject("Centre");
    centre.transform().setPosition({0.0f, 0.0f, 30.0f});
    engine::GameObject& flock = world.engine().scene().createObject("Birds");
    flock.setActive(false);
    auto& controller = flock.addComponent<game::BirdController>();
    controller.bird = world.engine().templates().get("World/Bird").getComponent<game::Bird>();
    controller.orign = &centre.transform();
    controller.amount = 6;
    controller.distance = 20.0f;
    flock.setActive(true);
    world.physicsSteps(1);
    ASSERT_EQ(controller.birds.size(), 6u);
    EXPECT_EQ(root.transform().childCount(), 6u);
    for (int step = 0; step < 1500; ++step) {
        world.physicsSteps(1);
        for (const auto& bird : controller.birds) {
            ASSERT_TRUE(bird);
            EXPECT_LE(std::abs(bird->rotX), controller.maxXAngle + 1e-4f);
            EXPECT_LE(std::abs(bird->rotYSpeed), 100.0f);
            // At most one step's flight beyond the edge before the next wrap.
            const glm::vec3 off = bird->transform().position() - centre.transform().position();
            EXPECT_LE(std::abs(off.x), controller.distance + 1.0f);
            EXPECT_LE(std::abs(off.z), controller.distance + 1.0f);
        }
    }
    game::RunState::of(world.engine()).content.reset();
}

TEST(Wind, PushFallsToNothingTwoUnitsAboveTheBase) {
    struct Case {
        float height, impulse;
    } cases[] = {{-1.0f, 0.2f}, {0.5f, 0.2f}, {1.0f, 0.2f}, {1.5f, 0.1f}, {2.0f, 0.0f}, {2.5f, 0.0f}};
    for (const Case& c : cases) EXPECT_NEAR(game::Wind::lift(10.0f, c.height, 0.02f), c.impulse, 1e-6f) << c.height;
}

TEST(Wind, TheUpdraftHoldsABallUpAndLeavesBodilessCollidersAlone) {
    CourseWorld world;
    engine::GameObject& segment = world.spawn("Segments/DesertUpdraft");
    auto* wind = segment.transform().find("Updraft")->gameObject().getComponent<game::Wind>();
    ASSERT_NE(wind, nullptr);
    const glm::vec3 base = wind->transform().position();

    engine::GameObject& ball = world.engine().scene().createObject("Ball");
    ball.transform().setPosition(base + glm::vec3(0.0f, 1.0f, 0.0f));
    ball.addComponent<engine::SphereCollider>().radius = 0.5f;
    auto& body = ball.addComponent<engine::Rigidbody>();
    // A static collider inside the zone has no body to push.
    engine::GameObject& post = world.engine().scene().createObject("Post");
    post.transform().setPosition(base + glm::vec3(1.5f, 1.0f, 1.5f));
    post.addComponent<engine::BoxCollider>();

    world.physicsSteps(100);
    // Two seconds of free fall would have taken it 19 units down; the updraft holds it about
    // 1.3 units above its base, where lift and weight balance.
    const float height = ball.transform().position().y - base.y;
    EXPECT_GT(height, 0.8f);
    EXPECT_LT(height, 2.0f);
    EXPECT_LT(std::abs(body.velocity().y), 1.0f);
    EXPECT_NEAR(wind->deltaPos.y, height, 0.5f);
}

// A clock whose millisecond stays put, so that the draws of one step can be looked at first.
class StillClock {
public:
    StillClock() {
        engine::Clock::application().setSource([this] {
            engine::LocalTime t;
            t.millisecond = millisecond;
            return t;
        });
    }
    ~StillClock() { engine::Clock::application().useSystemTime(); }
    int millisecond = 1;
};

// True when the next step of a Thunder would draw a kick.
bool nextStepKicks() {
    const std::int32_t seed = game::nRandom::seed;
    const bool kick = game::nRandom::get(0, 50) == 0;
    game::nRandom::seed = seed;
    return kick;
}

// Moves the clock on until the next step draws no kick.
void quiet(StillClock& clock) {
    while (nextStepKicks()) ++clock.millisecond;
}

TEST(Thunder, RisesOnAKickFadesAndPublishesItsLastValue) {
    StillClock clock;
    CourseWorld world;
    engine::GameObject& holder = world.engine().scene().createObject("Thunder");
    holder.setActive(false);
    auto& thunder = holder.addComponent<game::Thunder>();
    holder.setActive(true);
    auto& globals = world.engine().service<engine::RenderContext>()->globals();

    // At rest nothing is published.
    quiet(clock);
    EXPECT_FALSE(thunder.step());
    EXPECT_FALSE(globals.has("_Thunder"));

    // A kick of 0.2 lights it at 0.15 in the same step, then it falls by 0.05 and a bit less
    // each step as the kick dies away, down to a last published 0.
    thunder.powerSpeed = 0.2f;
    quiet(clock);
    ASSERT_TRUE(thunder.step());
    EXPECT_NEAR(globals.getVector("_Thunder").w, 0.15f, 1e-6f);
    float last = 0.15f;
    int lit = 0;
    while (true) {
        quiet(clock);
        if (!thunder.step()) break;
        const float w = globals.getVector("_Thunder").w;
        EXPECT_LE(w, last + 0.2f * 0.85f);
        last = w;
        ASSERT_LT(++lit, 40);
    }
    EXPECT_FLOAT_EQ(globals.getVector("_Thunder").w, 0.0f);
    EXPECT_LE(thunder.power, 0.0f);

    // However hard the kick, the published intensity stays below max - 0.05.
    thunder.powerSpeed = 5.0f;
    quiet(clock);
    ASSERT_TRUE(thunder.step());
    EXPECT_NEAR(globals.getVector("_Thunder").w, thunder.max - 0.05f, 1e-6f);

    // A scene that ends mid-flash leaves no light behind.
    holder.destroy();
    world.engine().runFrame(0.0);
    EXPECT_FLOAT_EQ(globals.getVector("_Thunder").w, 0.0f);
}

TEST(Thunder, AKickInTheDarkChoosesANewUnitDirection) {
    CourseWorld world;
    engine::GameObject& holder = world.engine().scene().createObject("Thunder");
    auto& thunder = holder.addComponent<game::Thunder>();
    thunder.power = -0.01f;
    // Steps until a kick lands while it is dark.
    for (int i = 0; i < 5000 && thunder.power <= 0.0f; ++i) {
        thunder.power = std::min(thunder.power, -0.01f);
        thunder.powerSpeed = 0.0f;
        thunder.step();
    }
    ASSERT_GT(glm::length(glm::vec3(thunder.dir)), 0.0f);
    EXPECT_NEAR(glm::length(glm::vec3(thunder.dir)), 1.0f, 1e-5f);
}

}  // namespace
