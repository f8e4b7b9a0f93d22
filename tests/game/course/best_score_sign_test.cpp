// The best score sign of the real template: its "n2" text, the settling (hidden until five clear
// physics steps, sliding out of what it overlaps), its place found by the sweep, and the knock
// when the score passes the best (not at an equal score), with the sideways kick clamped.
#include <gtest/gtest.h>

#include "course_world.h"
#include "engine/core/engine.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody.h"
#include "game/core/content_manager.h"
#include "game/core/core_world.h"
#include "game/core/culture_number.h"
#include "game/core/run_state.h"
#include "game/course/best_score_sign.h"
#include "game/player/player.h"
#include "game/ui/game_menu_manager.h"

namespace {

using course_test::CourseWorld;

TEST(CultureNumber, WritesTwoDecimalsGroupedAsTheCultureSays) {
    const game::NumberCulture invariant;
    game::NumberCulture german;
    german.groupSeparator = ".";
    german.decimalPoint = ",";
    const game::NumberCulture indian{",", ".", "\3\2"};
    struct Case {
        double value;
        const game::NumberCulture* culture;
        const char* text;
    } cases[] = {
        {1234.5, &invariant, "1,234.50"},   {0.0, &invariant, "0.00"},         {999.999, &invariant, "1,000.00"},
        {12.345, &invariant, "12.35"},      {1234567.891, &invariant, "1,234,567.89"},
        {-1234.5, &invariant, "-1,234.50"}, {-0.001, &invariant, "0.00"},      {1234.5, &german, "1.234,50"},
        {1234567.0, &indian, "12,34,567.00"},
    };
    for (const Case& c : cases) EXPECT_EQ(game::formatN2(c.value, *c.culture), c.text) << c.value;
    // The tests run without a culture of their own (the C locale): the invariant one stands in.
    EXPECT_EQ(game::formatN2(1234.5), "1,234.50");
}

struct SignWorld : CourseWorld {
    SignWorld() {
        game().bestScore = 1234.5f;
        engine::GameObject& menus = engine().scene().createObject("Menus");
        menu = &menus.addComponent<game::GameMenuManager>();
    }
    game::BestScoreSign& place(const glm::vec3& at) {
        engine::GameObject& sign = spawn("Course/BestScoreSign");
        sign.transform().setPosition(at);
        return *sign.getComponent<game::BestScoreSign>();
    }
    // A plain box on the default layer, which the sweep does not look for.
    engine::GameObject& crate(const glm::vec3& at, const glm::vec3& size) {
        engine::GameObject& box = engine().scene().createObject("Crate");
        box.transform().setPosition(at);
        box.addComponent<engine::BoxCollider>().size = size;
        return box;
    }
    void frames(double seconds) {
        for (double t = 0.0; t < seconds - 1e-9; t += 0.02) engine().runFrame(0.02);
    }
    game::GameMenuManager* menu = nullptr;
};

TEST(BestScoreSign, ShowsFivePhysicsStepsAfterPlacementWithNothingInTheWay) {
    SignWorld world;
    game::BestScoreSign& sign = world.place({40.0f, 0.0f, 30.0f});
    ASSERT_TRUE(sign.viewContent && sign.selfCollider && sign.text && sign.signRigidBody);
    EXPECT_FALSE(sign.viewContent->activeInHierarchy());
    EXPECT_TRUE(sign.signRigidBody->isKinematic);
    world.physicsSteps(4);
    EXPECT_FALSE(sign.viewContent->activeInHierarchy());
    EXPECT_TRUE(sign.selfCollider->enabled());
    world.physicsSteps(1);
    EXPECT_TRUE(sign.viewContent->activeInHierarchy());
    EXPECT_FALSE(sign.selfCollider->enabled());
    EXPECT_TRUE(sign.colliderDisabled);
    EXPECT_EQ(sign.text->text, "1,234.50");
    EXPECT_FLOAT_EQ(sign.best, 1234.5f);
    EXPECT_EQ(sign.transform().position(), glm::vec3(40.0f, 0.0f, 30.0f));
}

TEST(BestScoreSign, SlidesOneUnitAStepWhileItOverlaps) {
    SignWorld world;
    // A crate across the sign's volume, its right face 2.5 units right of the sign.
    world.crate({0.0f, 1.5f, 0.0f}, {5.0f, 1.0f, 1.0f});
    game::BestScoreSign& sign = world.place({0.0f, 0.0f, 0.0f});
    world.physicsSteps(1);  // the sign starts; the overlap is found in this step's simulation
    float x = sign.transform().position().x;
    int slides = 0;
    for (int step = 0; step < 20 && !sign.colliderDisabled; ++step) {
        world.physicsSteps(1);
        const float now = sign.transform().position().x;
        if (now != x) {
            EXPECT_FLOAT_EQ(now - x, 1.0f);
            EXPECT_FALSE(sign.viewContent->activeInHierarchy());
            ++slides;
        }
        x = now;
    }
    // Clear once its half width (1.7) is past the crate's right face: at x = 5.
    EXPECT_GE(slides, 4);
    EXPECT_LE(slides, 5);
    EXPECT_TRUE(sign.colliderDisabled);
    EXPECT_GT(sign.transform().position().x - 1.7f, 2.5f);
}

TEST(BestScoreSign, StandsTwoUnitsInsideTheFirstCourseSurfaceFromTheLeft) {
    SignWorld world;
    world.spawn("Course/Tile").transform().setPosition({10.0f, 0.0f, 0.0f});
    game::BestScoreSign& sign = world.place({30.0f, 0.0f, 0.0f});
    world.physicsSteps(1);
    // The tile's left face is at x = 9.
    EXPECT_NEAR(sign.transform().position().x, 11.0f, 1e-3f);
    EXPECT_FLOAT_EQ(sign.transform().position().y, 0.0f);
}

TEST(BestScoreSign, AnEqualScoreLeavesItAHigherOneKnocksItWithinAFifthOfASecond) {
    SignWorld world;
    game::BestScoreSign& sign = world.place({40.0f, 0.0f, 30.0f});
    world.game().score = 1234.5f;
    world.frames(1.0);
    EXPECT_FALSE(sign.knocked());
    EXPECT_TRUE(sign.signRigidBody->isKinematic);
    EXPECT_FALSE(world.menu->isBestScore);

    world.game().score = 1234.51f;
    world.frames(0.22);
    EXPECT_TRUE(sign.knocked());
    EXPECT_FALSE(sign.signRigidBody->isKinematic);
    EXPECT_TRUE(world.menu->isBestScore);
}

TEST(BestScoreSign, TheSidewaysKickIsClampedToFive) {
    struct Case {
        float ballOffset, sideways;
    } cases[] = {{10.0f, 5.0f}, {-3.0f, -3.0f}, {-7.5f, -5.0f}};
    for (const Case& c : cases) {
        SignWorld world;
        game::BestScoreSign& sign = world.place({0.0f, 0.0f, 0.0f});
        world.physicsSteps(1);
        engine::GameObject& ball = world.spawn("Prefabs/Players/SKIN_earth");
        ball.transform().setPosition({c.ballOffset, -30.0f, 0.0f});
        ASSERT_TRUE(game::RunState::of(world.engine()).main<game::Player>());
        sign.destroySign();
        const float mass = sign.signRigidBody->mass;
        EXPECT_NEAR(sign.signRigidBody->velocity().x, c.sideways / mass, 1e-4f) << c.ballOffset;
        EXPECT_NEAR(sign.signRigidBody->velocity().z, 5.0f / mass, 1e-4f) << c.ballOffset;
    }
}

}  // namespace

namespace {

// The whole road in a real game scene: the sequencer drops the sign where the best score lies,
// it shows, and a score above the best knocks it away and marks the run as a new best.
TEST(BestScoreSign, InTheMeadowItStandsAtTheBestScoreAndFallsToARecord) {
    coretest::World world;
    world.store->setFloat("BestScore", 30.0f);
    world.loadMeadow();
    // Frames of one physics step each, so that game time runs as in play.
    auto play = [&](int frames) {
        for (int i = 0; i < frames; ++i) world.engine->runFrame(0.02);
    };
    std::vector<game::BestScoreSign*> signs;
    for (int step = 0; step < 1500 && signs.empty(); ++step) {
        play(1);
        signs = world.engine->scene().findAll<game::BestScoreSign>();
    }
    ASSERT_EQ(signs.size(), 1u);
    game::BestScoreSign& sign = *signs.front();
    EXPECT_NEAR(sign.transform().position().z + game::RunState::of(*world.engine).offsetSum.z, 60.0f, 1e-3f);
    play(40);
    EXPECT_TRUE(sign.colliderDisabled);
    EXPECT_TRUE(sign.viewContent->activeInHierarchy());
    EXPECT_EQ(sign.text->text, "30.00");
    EXPECT_FALSE(sign.knocked());
    ASSERT_TRUE(game::RunState::of(*world.engine).main<game::GameMenuManager>());
    EXPECT_FALSE(game::RunState::of(*world.engine).main<game::GameMenuManager>()->isBestScore);

    game::RunState::of(*world.engine).main<game::GameManager>()->score = 30.5f;
    play(11);
    EXPECT_TRUE(sign.knocked());
    EXPECT_TRUE(game::RunState::of(*world.engine).main<game::GameMenuManager>()->isBestScore);
    // Only one sign a run, however far the course goes on.
    play(300);
    EXPECT_EQ(world.engine->scene().findAll<game::BestScoreSign>().size(), 1u);
}

}  // namespace
