// Mines and explosions on their real templates: arming, the first leaver setting a mine off, and
// the explosion's short push, its fall-off, growth and end.
#include <cmath>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/render_context.h"
#include "engine/render/render_system.h"
#include "game/objects/explosion.h"
#include "game/objects/mine.h"
#include "game/objects/mine_trigger.h"
#include "hazard_world.h"

namespace {

using hazard_test::CourseWorld;

// Checks mines and explosions in two ways: by calling their trigger callbacks directly with chosen
// colliders, and by letting bodies roll or fall through them in the simulation. Entering a mine
// arms it and lights its lamp; the first exit after that destroys it and leaves an explosion under
// the same parent. The explosion then ages by 0.01 a step, pushing bodies only early in its life
// and swelling until it destroys itself. MineWorld and BlastWorld build the scene in their member
// initialisers, which run in order of declaration, so the world must stay first and the content
// object ahead of the mine placed under it.
struct MineWorld {
    CourseWorld world;
    engine::GameObject& content = world.engine().scene().createObject("Content");
    engine::GameObject& mineObject = world.spawn("Course/Mine", &content.transform());
    game::Mine& mine = *mineObject.getComponent<game::Mine>();
    game::MineTrigger& trigger = *mineObject.getComponent<game::MineTrigger>();
    engine::SphereCollider& first = collider("First");
    engine::SphereCollider& second = collider("Second");

    // A collider with no body is enough here, since the tests hand it to the trigger callbacks
    // themselves.
    engine::SphereCollider& collider(const char* name) {
        return world.engine().scene().createObject(name).addComponent<engine::SphereCollider>();
    }
    std::vector<game::Explosion*> explosions() {
        std::vector<game::Explosion*> out;
        // A destroyed object can still be in the scene for a while, so those on their way out are
        // left out of the count.
        for (game::Explosion* e : world.engine().scene().findAll<game::Explosion>())
            if (!e->gameObject().isBeingDestroyed()) out.push_back(e);
        return out;
    }
};

TEST(Mine, LeftWithoutBeingEnteredOnlyHidesItsLamp) {
    MineWorld w;
    // The lamp is lit by hand, so that its going dark can only come from the exit.
    w.mine.lamp->setActive(true);
    w.trigger.onTriggerExit(w.first);
    EXPECT_FALSE(w.mine.activated);
    EXPECT_FALSE(w.mine.lamp->activeSelf());
    EXPECT_FALSE(w.mineObject.isBeingDestroyed());
    EXPECT_TRUE(w.explosions().empty());
}

// A mine road shows dozens of mines at a few pixels each: from afar a mine draws its plainer
// body and cap, lit lamp included; near, the full ones.
TEST(Mine, FromAfarItDrawsItsPlainerMeshes) {
    MineWorld w;
    engine::GameObject& eye = w.world.engine().scene().createObject("Camera");
    engine::Camera& camera = eye.addComponent<engine::Camera>();
    // The expected totals hold the mine's triangles alone, so the background is a plain colour.
    camera.clear = engine::CameraClear::Colour;
    auto* render = w.world.engine().service<engine::RenderContext>();
    const auto trianglesFrom = [&](float distance) {
        eye.transform().setPosition({0.0f, 2.0f, -distance});
        eye.transform().lookAt({0.0f, 0.0f, 0.0f});
        // Cleared just before drawing, so the total covers this one frame.
        render->device().resetStats();
        engine::renderFrame(w.world.engine(), *render);
        return render->device().stats().triangles;
    };
    // A lit lamp counts as a second cap. At 5 units that gives 36 + 80 = 116 dark and 196 lit. At
    // 50 the cap is already plain but the body is still full, 36 + 20 = 56, and at 120 both are
    // plain, 40 dark and 60 lit.
    const long long body = 36, cap = 80, plainBody = 20, plainCap = 20;
    const struct {
        float distance;
        bool lampLit;
        long long triangles;
    } cases[] = {
        {5.0f, false, body + cap},           {5.0f, true, body + 2 * cap},
        {50.0f, false, body + plainCap},     {120.0f, false, plainBody + plainCap},
        {120.0f, true, plainBody + 2 * plainCap},
    };
    for (const auto& c : cases) {
        w.mine.lamp->setActive(c.lampLit);
        EXPECT_EQ(trianglesFrom(c.distance), c.triangles) << c.distance << " m, lamp " << c.lampLit;
    }
}

TEST(Mine, TheFirstOfTwoToLeaveSetsItOffOnce) {
    MineWorld w;
    EXPECT_FALSE(w.mine.lamp->activeSelf()) << "dark as authored";
    w.trigger.onTriggerEnter(w.first);
    w.trigger.onTriggerEnter(w.second);
    EXPECT_TRUE(w.mine.activated);
    EXPECT_TRUE(w.mine.lamp->activeSelf());
    ASSERT_TRUE(w.mine.armSound);
    EXPECT_TRUE(w.mine.armSound->isPlaying()) << "the arming is heard";
    const glm::vec3 at(3.0f, 0.1f, 7.0f);
    // Moved after arming, so the blast has to take the mine's place at the moment it goes off, not
    // where it was armed.
    w.mineObject.transform().setPosition(at);
    w.trigger.onTriggerExit(w.first);  // the other is still inside
    EXPECT_TRUE(w.mineObject.isBeingDestroyed());
    w.trigger.onTriggerExit(w.second);  // in the same step: the mine is already gone
    const auto blasts = w.explosions();
    // One blast for two exits. The assertion also guards the indexing below, which needs an
    // element.
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_LT(glm::distance(blasts[0]->transform().position(), at), 1e-5f);
    EXPECT_EQ(blasts[0]->transform().parent(), &w.content.transform()) << "moves with the course";
    const auto* bang = blasts[0]->gameObject().getComponent<engine::AudioSource>();
    ASSERT_NE(bang, nullptr);
    EXPECT_TRUE(bang->isPlaying()) << "the blast is heard";
}

TEST(Mine, ARollingBallArmsItAndSetsItOffWhenItRollsAway) {
    CourseWorld world;
    world.spawn("Course/Road");
    engine::GameObject& mineObject = world.spawn("Course/Mine");
    mineObject.transform().setPosition({0.0f, 0.1f, 2.0f});
    auto* mine = mineObject.getComponent<game::Mine>();
    engine::GameObject& ball = hazard_test::ball(world, {0.0f, 0.5f, 0.6f});
    auto* body = ball.getComponent<engine::Rigidbody>();
    // A tenth of a second for the bodies to be built and the ball to rest on the road before it is
    // set rolling.
    world.physicsSteps(5);
    body->setVelocity({0.0f, 0.0f, 3.0f});
    bool armed = false;
    for (int i = 0; i < 150 && !mineObject.isBeingDestroyed(); ++i) {
        world.engine().runPhysicsStep();
        // Latched on each step, so the arming counts whenever it happens during the roll.
        armed = armed || mine->activated;
    }
    EXPECT_TRUE(armed);
    EXPECT_TRUE(mineObject.isBeingDestroyed());
    EXPECT_EQ(world.engine().scene().findAll<game::Explosion>().size(), 1u);
}

TEST(Mine, GemParticlesFlyThroughWithoutArmingIt) {
    CourseWorld world;
    world.spawn("Course/Road");
    engine::GameObject& mineObject = world.spawn("Course/Mine");
    mineObject.transform().setPosition({0.0f, 0.1f, 2.0f});
    auto* mine = mineObject.getComponent<game::Mine>();
    // A flying particle as the pool's template makes one: a small body on the long-lived layer.
    ASSERT_EQ(world.engine().templates().get("Course/GemParticle").layer(), 15);
    engine::GameObject& particle = world.engine().scene().createObject("Particle");
    particle.setLayer(15);
    particle.transform().setPosition({0.0f, 1.5f, 2.0f});
    particle.addComponent<engine::BoxCollider>().size = glm::vec3(0.16f);
    particle.addComponent<engine::Rigidbody>().mass = 0.05f;
    bool armed = false;
    // 60 steps are 1.2 seconds, while a free fall from 1.5 to 0.4 takes about half a second.
    for (int i = 0; i < 60; ++i) {
        world.engine().runPhysicsStep();
        armed = armed || mine->activated;
    }
    EXPECT_LT(particle.transform().position().y, 0.4f) << "it fell onto the road, through the mine";
    EXPECT_FALSE(armed);
    EXPECT_FALSE(mineObject.isBeingDestroyed());
}

// --- explosion ------------------------------------------------------------------------------

struct BlastWorld {
    CourseWorld world;
    engine::GameObject& object = world.spawn("Course/Explosion");
    game::Explosion& blast = *object.getComponent<game::Explosion>();

    // A body at `distance` along +x from the blast, and the speed one push gives it.
    float pushAt(float distance, bool withBody = true) {
        engine::GameObject& o = world.engine().scene().createObject("Target");
        o.transform().setPosition(blast.transform().position() + glm::vec3(distance, 0.0f, 0.0f));
        auto& collider = o.addComponent<engine::SphereCollider>();
        engine::Rigidbody* body = nullptr;
        if (withBody) {
            body = &o.addComponent<engine::Rigidbody>();
            // Without gravity the speed read below comes from the push alone.
            body->useGravity = false;
        }
        world.engine().runPhysicsStep();  // bodies built; the blast's first step
        // The step may already have pushed the body through the simulation's own trigger call, so
        // it is stopped first and the next line gives exactly one push.
        if (body) body->setVelocity(glm::vec3(0.0f));
        blast.onTriggerStay(collider);
        const float speed = body ? glm::length(body->velocity()) : 0.0f;
        // The target is removed after its reading, but the step above has aged the blast by 0.01,
        // so each call uses up some of its life.
        o.destroy();
        return speed;
    }
};

TEST(Explosion, PushesLessWithDistanceAndNothingAtItsRadiusOrWithoutABody) {
    BlastWorld w;
    ASSERT_FLOAT_EQ(w.blast.distance, 2.0f);
    const float near = w.pushAt(0.5f);
    const float middle = w.pushAt(1.0f);
    const float far = w.pushAt(1.5f);
    EXPECT_GT(near, middle);
    EXPECT_GT(middle, far);
    EXPECT_GT(far, 0.0f);
    // Only four steps have passed by now, leaving a life of about 0.96, so the zero is due to the
    // distance and not to the age.
    EXPECT_EQ(w.pushAt(2.0f), 0.0f);
    EXPECT_EQ(w.pushAt(2.5f), 0.0f);
    EXPECT_EQ(w.pushAt(1.0f, false), 0.0f);
}

TEST(Explosion, PushesOnlyInItsFirstFifthOfASecond) {
    BlastWorld w;
    // time falls by 0.01 a step: 0.9 is reached after ten steps.
    w.world.physicsSteps(8);
    // pushAt takes a step of its own, the ninth, so the push is tried at about 0.91, just inside
    // the limit.
    EXPECT_GT(w.pushAt(1.0f), 0.0f) << "life left " << w.blast.time;
    w.world.physicsSteps(2);
    EXPECT_LT(w.blast.time, 0.9f);
    EXPECT_EQ(w.pushAt(1.0f), 0.0f);
}

TEST(Explosion, SwellsWhileTFallsAndGoesWithoutALastUpdate) {
    BlastWorld w;
    auto* renderer = w.blast.renderer_.get();
    ASSERT_NE(renderer, nullptr);
    int steps = 0;
    // 2 is also the fallback of the reads below and lies above any life the blast has, so a
    // missing value can't pass for a real one.
    float lastScale = 0.0f, lastT = 2.0f;
    while (!w.object.isBeingDestroyed() && steps < 200) {
        // Taken before the step, so that after the loop both hold what was last shown before the
        // end.
        lastScale = w.object.transform().localScale().x;
        lastT = renderer->propertyBlock().getFloat("_T", 2.0f);
        w.world.engine().runPhysicsStep();
        ++steps;
        if (w.object.isBeingDestroyed()) break;
        // The exponent makes the growth quick at first: 10 steps give 0.1^0.3 * 2 = 1.0, half the
        // full size, and 50 steps give 1.62.
        EXPECT_NEAR(w.object.transform().localScale().x, std::pow(1.0f - w.blast.time, 0.3f) * 2.0f, 1e-5f);
        EXPECT_EQ(renderer->propertyBlock().getFloat("_T", 2.0f), w.blast.time);
        EXPECT_GE(w.object.transform().localScale().x, lastScale);
    }
    // A life of 1 falling by 0.01 a step lasts 100 steps of 0.02 s; the tolerance of one takes up
    // the rounding of repeated subtraction.
    EXPECT_NEAR(steps, 100, 1) << "two seconds";
    // The step that ended it changed nothing more.
    EXPECT_EQ(w.object.transform().localScale().x, lastScale);
    EXPECT_EQ(renderer->propertyBlock().getFloat("_T", 2.0f), lastT);
    EXPECT_NEAR(lastScale, 2.0f, 0.05f);
}

TEST(Explosion, ThrowsANearbyBallUpAndAway) {
    CourseWorld world;
    world.spawn("Course/Road");
    engine::GameObject& ball = hazard_test::ball(world, {0.0f, 0.5f, 2.0f});
    auto* body = ball.getComponent<engine::Rigidbody>();
    world.physicsSteps(10);
    const glm::vec3 start = ball.transform().position();
    // Where a mine lies when a ball rolling forwards has just left its trigger.
    engine::GameObject& blast = world.spawn("Course/Explosion");
    // The blast lies 0.8 behind the ball and 0.4 below its centre, about 0.89 away and so within
    // the radius of 2. That is why the push points both up and forwards.
    blast.transform().setPosition({0.0f, 0.1f, 1.2f});
    float highest = start.y, fastestUp = 0.0f;
    for (int i = 0; i < 40; ++i) {
        world.engine().runPhysicsStep();
        // Peaks are kept on each step, as the ball may have come down again by the end of the 0.8
        // seconds.
        highest = std::max(highest, ball.transform().position().y);
        fastestUp = std::max(fastestUp, body->velocity().y);
    }
    std::printf("explosion: ball thrown up at %.2f u/s, rose %.2f and moved %.2f away\n", fastestUp,
                highest - start.y, ball.transform().position().z - start.z);
    EXPECT_GT(fastestUp, 0.5f);
    EXPECT_GT(highest - start.y, 0.02f);
    EXPECT_GT(ball.transform().position().z - start.z, 1.0f);
}

}  // namespace
