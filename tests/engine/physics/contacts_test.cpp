// Contact and trigger reports: counts, points, the trigger rules, the layer matrix and removal.
#include "engine/core/allocation_counter.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

TEST_F(PhysicsTest, RestingBallReportsEnterOnceThenStayEachStepThenExit) {
    // The top of the ground is at y = 0 and the ball has radius 0.5, so it starts 0.05 above its
    // resting height. The short drop uses up a few of the 50 steps, which is why only 40 stays are
    // demanded.
    box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    engine::GameObject& o = ball("Ball", {0.3f, 0.55f, -0.2f});
    ReportLog& log = o.addComponent<ReportLog>();
    step(50);
    EXPECT_EQ(log.count("enter Ground"), 1);
    EXPECT_GE(log.count("stay Ground"), 40);
    // Enter and stay make up the whole log, so no exit slipped in while the ball settled.
    EXPECT_EQ(log.count("enter Ground") + log.count("stay Ground"), static_cast<int>(log.entries.size()));
    // The contact point of a resting ball lies straight below its centre.
    ASSERT_FALSE(log.contacts.empty());
    const engine::Contact& last = log.contacts.back();
    ASSERT_FALSE(last.points.empty());
    const glm::vec3 centre = o.transform().position();
    for (const engine::ContactPoint& p : last.points) {
        EXPECT_NEAR(p.point.x, centre.x, 0.01f);
        EXPECT_NEAR(p.point.z, centre.z, 0.01f);
        EXPECT_NEAR(p.point.y, centre.y - 0.5f, 0.02f);
        EXPECT_GT(p.normal.y, 0.99f);  // towards the receiver
    }
    EXPECT_EQ(last.collider->gameObject().name(), "Ground");
    // The ground has a collider but no Rigidbody, so a handler must expect null here.
    EXPECT_EQ(last.rigidbody, nullptr);

    // Setting the position lifts the ball off without a collision response. The exit is reported
    // by the next step, and the three steps after that show it isn't repeated.
    body(o).setPosition({0, 5, 0});
    step();
    EXPECT_EQ(log.count("exit Ground"), 1);
    step(3);
    EXPECT_EQ(log.count("exit Ground"), 1);
}

// More pairs begin in one step than ever before (a crowd of balls lands together): the pair
// records and the step's event lists come from room made with the world.
TEST_F(PhysicsTest, ACrowdLandingTogetherAllocatesNothing) {
    box("Ground", {0, -0.5f, 0}, {40, 1, 40});
    std::vector<engine::GameObject*> balls;
    for (int i = 0; i < 100; ++i)
        balls.push_back(&ball("Ball", {static_cast<float>(i % 10) * 1.5f - 7.0f, 1.0f, static_cast<float>(i / 10) * 1.5f - 7.0f}));
    step();  // the bodies are built
    engine::allocations::setCounting(true);
    const std::uint64_t before = engine::allocations::countOnThisThread();
    step(40);
    const std::uint64_t made = engine::allocations::countOnThisThread() - before;
    engine::allocations::setCounting(false);
    for (engine::GameObject* o : balls) ASSERT_NEAR(o->transform().position().y, 0.5f, 0.02f) << "a ball did not land";
    EXPECT_EQ(made, 0u) << "allocations in the steps of the landing";
}

TEST_F(PhysicsTest, LandingReportsTheImpulseOnBothObjects) {
    engine::GameObject& ground = box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    ReportLog& groundLog = ground.addComponent<ReportLog>();
    engine::GameObject& o = ball("Ball", {0, 2, 0});
    ReportLog& log = o.addComponent<ReportLog>();
    body(o).mass = 2.0f;
    // A fall of 1.5 m takes about 0.55 s, or 28 steps of 0.02 s, so 40 steps include the landing.
    step(40);
    ASSERT_EQ(log.count("enter Ground"), 1);
    EXPECT_EQ(groundLog.count("enter Ball"), 1);
    // The first contact stops a fall of about 1.5 m: the impulse is roughly mass * speed, upwards.
    const engine::Contact& first = log.contacts.front();
    // The speed at impact is sqrt(2 * 9.81 * 1.5), about 5.4 m/s, which with mass 2 gives an
    // impulse near 10.8. The bounds of 8 and 13 leave room for the step size.
    EXPECT_GT(first.impulse.y, 2.0f * 4.0f);
    EXPECT_LT(first.impulse.y, 2.0f * 6.5f);
    EXPECT_GT(first.relativeVelocity.y, 4.0f);  // the ground approaches the ball from below
    // Each side gets the contact from its own point of view: the ground sees the impulse pointing
    // down, and the other body is the ball's.
    EXPECT_LT(groundLog.contacts.front().impulse.y, -8.0f);
    EXPECT_EQ(groundLog.contacts.front().rigidbody, &body(o));
}

// One combination of bodies on the two sides. The kinematic flags count only where the matching
// HasBody flag is set; the name is printed when a check fails.
struct TriggerCase {
    const char* name;
    bool volumeHasBody;
    bool volumeKinematic;
    bool otherHasBody;
    bool otherKinematic;
    bool reports;
};

class TriggerRules : public PhysicsTest, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(TriggerRules, NeedABodyOnOneSideKinematicCounts) {
    const TriggerCase& c = GetParam();
    engine::GameObject& volume = box("Volume", {0, 0, 0}, {2, 2, 2});
    volume.getComponent<engine::BoxCollider>()->isTrigger = true;
    if (c.volumeHasBody) {
        auto& rb = volume.addComponent<engine::Rigidbody>();
        rb.isKinematic = c.volumeKinematic;
        // Without this a dynamic body would start to fall, and the overlap would no longer depend
        // on the trigger rules alone.
        rb.useGravity = false;
    }
    engine::GameObject& other = box("Other", {0.5f, 0, 0}, {1, 1, 1});
    if (c.otherHasBody) {
        auto& rb = other.addComponent<engine::Rigidbody>();
        rb.isKinematic = c.otherKinematic;
        rb.useGravity = false;
    }
    ReportLog& log = volume.addComponent<ReportLog>();
    ReportLog& otherLog = other.addComponent<ReportLog>();
    step(3);
    EXPECT_EQ(log.count("trigger-enter Other"), c.reports ? 1 : 0) << c.name;
    EXPECT_EQ(otherLog.count("trigger-enter Volume"), c.reports ? 1 : 0) << c.name;
    // Three steps give one enter and two stays, so the step that reports the enter sends no stay
    // for the same pair.
    EXPECT_EQ(log.count("trigger-stay Other"), c.reports ? 2 : 0) << c.name;
    if (c.reports) {
        // The move goes through the transform because not every case has a body on this side. At x
        // = 10 the box is clear of the volume, which ends at x = 1.
        other.transform().setPosition({10, 0, 0});
        step();
        EXPECT_EQ(log.count("trigger-exit Other"), 1) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerRules,
    ::testing::Values(TriggerCase{"static volume, static collider", false, false, false, false, false},
                      TriggerCase{"static volume, kinematic body", false, false, true, true, true},
                      TriggerCase{"static volume, dynamic body", false, false, true, false, true},
                      TriggerCase{"kinematic volume, static collider", true, true, false, false, true}));

TEST_F(PhysicsTest, TriggerOnAChildOfABodyReportsToBothObjects) {
    engine::GameObject& player = ball("Player", {0, 3, 0});
    body(player).useGravity = false;
    // The sensor has no Rigidbody of its own, so it belongs to the player's body and its reports
    // reach the player's object.
    engine::GameObject& sensor = box("Sensor", {0, 3, 0}, {0.2f, 0.2f, 0.2f}, &player);
    sensor.getComponent<engine::BoxCollider>()->isTrigger = true;
    ReportLog& playerLog = player.addComponent<ReportLog>();
    engine::GameObject& gem = box("Gem", {5, 3, 0}, {1, 1, 1});
    gem.getComponent<engine::BoxCollider>()->isTrigger = true;
    step();
    body(player).setVelocity({25, 0, 0});
    // At 25 m/s the ball covers 0.5 m a step and 6 m in total. The gem spans x from 4.5 to 5.5,
    // wide enough that no step can jump over it.
    step(12);  // passes through the gem volume without being stopped
    // The ball's own collider and the sensor can each enter the gem, so more than one report is
    // allowed.
    EXPECT_GE(playerLog.count("trigger-enter Gem"), 1);
    EXPECT_GT(player.transform().position().x, 5.5f);
}

TEST_F(PhysicsTest, CollisionMatrixLetsLayerPairsPassThrough) {
    // The list names layer pairs that do not collide. Layer 7 is not paired with 9, so the second
    // ball still rests on the floor.
    makeEngine(engine::Json::parse("[[8, 9]]"));
    engine::GameObject& floor = box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    floor.setLayer(9);
    engine::GameObject& passes = ball("Passes", {-2, 1, 0});
    passes.setLayer(8);
    engine::GameObject& rests = ball("Rests", {2, 1, 0});
    rests.setLayer(7);
    step(60);
    EXPECT_LT(passes.transform().position().y, -2.0f);
    EXPECT_NEAR(rests.transform().position().y, 0.5f, 0.05f);
    // A layer change at run time is honoured from the next step.
    rests.setLayer(8);
    step(30);
    EXPECT_LT(rests.transform().position().y, 0.0f);
}

TEST_F(PhysicsTest, RemovingAnObjectEndsItsContactsWithExitReports) {
    engine::GameObject& ground = box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    engine::GameObject& o = ball("Ball", {0, 0.5f, 0});
    ReportLog& log = o.addComponent<ReportLog>();
    step(5);
    ASSERT_EQ(log.count("enter Ground"), 1);
    ground.destroy();
    scene().flushRemovals();
    // The exit has arrived once the flush returns, without a step in between, and later steps must
    // not send it again.
    EXPECT_EQ(log.count("exit Ground"), 1);
    step(30);
    EXPECT_EQ(log.count("exit Ground"), 1);
    EXPECT_LT(o.transform().position().y, 0.0f);  // nothing left to stand on
}

// Notes the name of the volume whose trigger ended, in one list shared by all volumes.
struct ExitOrder : engine::Behaviour {
    std::vector<std::string>* exits = nullptr;
    void onTriggerExit(engine::Collider&) override { exits->push_back(gameObject().name()); }
};

TEST_F(PhysicsTest, ExitsOfOneStepComeInTheOrderOfTheirShapes) {
    // Shape ids follow creation, so the volumes' exits come in the order they were made, both when
    // the ball leaves them all in one step and when the ball is removed.
    for (const bool removeBall : {false, true}) {
        SCOPED_TRACE(removeBall ? "ball removed" : "ball moved away");
        engine::GameObject& o = ball("Ball", {0, 3, 0});
        body(o).useGravity = false;
        std::vector<std::string> exits, expected;
        std::vector<engine::GameObject*> volumes;
        for (int i = 0; i < 12; ++i) {
            engine::GameObject& volume = box("Volume" + std::to_string(i), {0.05f * i, 3, 0}, {2, 2, 2});
            volume.getComponent<engine::BoxCollider>()->isTrigger = true;
            volume.addComponent<ExitOrder>().exits = &exits;
            expected.push_back(volume.name());
            volumes.push_back(&volume);
        }
        step(2);
        ASSERT_TRUE(exits.empty());
        if (removeBall) {
            o.destroy();
            scene().flushRemovals();
        } else {
            body(o).setPosition({0, 30, 0});
            step();
        }
        EXPECT_EQ(exits, expected);
        if (!removeBall) o.destroy();
        for (engine::GameObject* volume : volumes) volume->destroy();
        scene().flushRemovals();
    }
}

// Removes the object it touches from inside the report, as a pick-up does.
struct Remover : engine::Behaviour {
    // Counts enters and stays together, so a stay for a removed object would show in the total.
    int reports = 0;
    void onTriggerEnter(engine::Collider& other) override {
        ++reports;
        // This switches the object off while reports are still being handed out, so the dispatch
        // has to cope with a partner that vanishes halfway.
        other.gameObject().setActive(false);
    }
    void onTriggerStay(engine::Collider&) override { ++reports; }
};

TEST_F(PhysicsTest, AHandlerMayRemoveWhatItTouches) {
    engine::GameObject& o = ball("Ball", {0, 3, 0});
    body(o).useGravity = false;
    Remover& remover = o.addComponent<Remover>();
    ReportLog& log = o.addComponent<ReportLog>();  // after the remover: must not hear of the gone gems
    for (int i = 0; i < 3; ++i) {
        // The gems sit at x = 0, 0.2 and 0.4 and are 1 wide, so all three overlap the ball from
        // the first step.
        engine::GameObject& gem = box("Gem" + std::to_string(i), {0.2f * i, 3, 0}, {1, 1, 1});
        gem.getComponent<engine::BoxCollider>()->isTrigger = true;
    }
    step(3);
    EXPECT_EQ(remover.reports, 3);  // one enter per gem, no stays afterwards
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(log.count("trigger-enter Gem" + std::to_string(i)), 0);
        // The log gets an exit for a pair whose enter it never heard, so a handler can't rely on
        // the two coming in pairs.
        EXPECT_EQ(log.count("trigger-exit Gem" + std::to_string(i)), 1);
    }
}

}  // namespace
}  // namespace physics_test
