// Force modes, torque modes and the explosion impulse.
#include "physics_fixture.h"

namespace physics_test {
namespace {

using engine::ForceMode;

// The same push is read differently by each mode: as impulse, speed change, force or acceleration.
struct ForceCase {
    ForceMode mode;
    float mass;
    float expectedSpeed;  // after one step of 0.02 s with a push of 3
};

class ForceModes : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModes, ChangeVelocityByTheirMassAndStepMeaning) {
    const ForceCase& c = GetParam();
    engine::GameObject& o = ball("Ball", {0, 10, 0});
    engine::Rigidbody& rb = body(o);
    rb.useGravity = false;
    rb.mass = c.mass;
    // The push is only checked after the step, since Force and Acceleration need the step's
    // duration to become a speed.
    rb.addForce({3, 0, 0}, c.mode);
    step();
    EXPECT_NEAR(rb.velocity().x, c.expectedSpeed, 1e-4f);
    EXPECT_NEAR(rb.velocity().y, 0.0f, 1e-6f);
}

// Impulse divides by mass: 3 / 4 = 0.75. Force also multiplies by the step: 3 / 4 * 0.02 = 0.015.
// Acceleration leaves the mass out: 3 * 0.02 = 0.06.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModes,
                         ::testing::Values(ForceCase{ForceMode::Impulse, 1.0f, 3.0f},  // impulse / mass
                                           ForceCase{ForceMode::Impulse, 4.0f, 0.75f},
                                           ForceCase{ForceMode::VelocityChange, 4.0f, 3.0f},  // mass ignored
                                           ForceCase{ForceMode::Force, 4.0f, 3.0f / 4.0f * 0.02f},
                                           ForceCase{ForceMode::Acceleration, 4.0f, 3.0f * 0.02f}));

TEST_F(PhysicsTest, TorqueModesFollowTheSameMeanings) {
    // A solid sphere of radius 0.5 and mass 2 has inertia 0.4 * m * r^2 = 0.2.
    struct Case { ForceMode mode; float spin; };
    // A torque of 1 gives 1 / 0.2 = 5 rad/s as an impulse and 5 * 0.02 = 0.1 as a force. The other
    // two modes ignore the inertia and give 1 and 0.02.
    const Case cases[] = {{ForceMode::Impulse, 1.0f / 0.2f},
                          {ForceMode::VelocityChange, 1.0f},
                          {ForceMode::Force, 1.0f / 0.2f * 0.02f},
                          {ForceMode::Acceleration, 0.02f}};
    for (const Case& c : cases) {
        engine::GameObject& o = ball("Ball", {0, 10, 0});
        engine::Rigidbody& rb = body(o);
        rb.useGravity = false;
        rb.mass = 2.0f;
        // Drag would slow the spin within the very step that is measured.
        rb.angularDrag = 0.0f;
        rb.addTorque({1, 0, 0}, c.mode);
        step();
        // The tolerance grows with the expected spin: 0.005 for 5 rad/s, but never below 0.001.
        EXPECT_NEAR(rb.angularVelocity().x, c.spin, 1e-3f * std::max(1.0f, c.spin)) << static_cast<int>(c.mode);
        // Each case puts its ball at the same spot, so the last one has to be gone before the next
        // is made.
        o.destroy();
        scene().flushRemovals();
    }
}

TEST_F(PhysicsTest, ForceAtAPositionAlsoTurns) {
    engine::GameObject& o = ball("Ball", {0, 10, 0});
    engine::Rigidbody& rb = body(o);
    rb.useGravity = false;
    // The push acts 0.5 above the centre, so the torque is (0, 0.5, 0) x (0, 0, 1) = (0.5, 0, 0),
    // a positive turn about x.
    rb.addForceAtPosition({0, 0, 1}, {0, 10.5f, 0}, ForceMode::Impulse);
    step();
    EXPECT_NEAR(rb.velocity().z, 1.0f, 1e-4f);
    EXPECT_GT(rb.angularVelocity().x, 0.1f);  // pushed forward above the centre: rolls forward
}

struct BlastCase {
    float distance;  // of the body from the centre, along +x
    float expected;  // speed gained from an impulse of 10 with radius 2, mass 1
};

class ExplosionFalloff : public PhysicsTest, public ::testing::WithParamInterface<BlastCase> {};

TEST_P(ExplosionFalloff, FallsLinearlyToNothingAtTheRadius) {
    const BlastCase& c = GetParam();
    // The distance counts to the body's centre. Measured to the surface of this 0.1 sphere, the
    // row at distance 1 would gain 5.5 instead of 5.
    engine::GameObject& o = ball("Ball", {c.distance, 10, 0}, 0.1f);
    engine::Rigidbody& rb = body(o);
    rb.useGravity = false;
    rb.addExplosionForce(10.0f, {0, 10, 0}, 2.0f, 0.0f, ForceMode::Impulse);
    step();
    // The length is compared, not just x, so a sideways push would show as well.
    EXPECT_NEAR(glm::length(rb.velocity()), c.expected, 1e-3f);
    if (c.expected > 0.0f) {
        EXPECT_GT(rb.velocity().x, 0.0f);  // away from the centre
    }
}

// The speed is 10 * (1 - distance / 2): 7.5 at 0.5 and 0.5 at 1.9. At the radius itself and beyond
// it nothing is left.
INSTANTIATE_TEST_SUITE_P(Distances, ExplosionFalloff,
                         ::testing::Values(BlastCase{0.5f, 7.5f}, BlastCase{1.0f, 5.0f}, BlastCase{1.9f, 0.5f},
                                           BlastCase{2.0f, 0.0f}, BlastCase{3.0f, 0.0f}));

TEST_F(PhysicsTest, ExplosionUpwardModifierLiftsTheBody) {
    engine::GameObject& o = ball("Ball", {1, 10, 0}, 0.1f);
    engine::Rigidbody& rb = body(o);
    rb.useGravity = false;
    rb.addExplosionForce(10.0f, {0, 10, 0}, 2.0f, 0.2f, ForceMode::Impulse);
    step();
    // Direction from (0, 9.8, 0) to (1, 10, 0); strength from the true distance 1.
    const glm::vec3 expected = glm::normalize(glm::vec3(1, 0.2f, 0)) * 5.0f;
    // This comes to about 4.90 along x and 0.98 along y, a total of 5: the modifier turns the push
    // upwards without making it stronger.
    EXPECT_NEAR(rb.velocity().x, expected.x, 1e-3f);
    EXPECT_NEAR(rb.velocity().y, expected.y, 1e-3f);
}

TEST_F(PhysicsTest, KinematicAndStaticBodiesIgnoreForces) {
    engine::GameObject& o = ball("Ball", {0, 10, 0});
    engine::Rigidbody& rb = body(o);
    rb.setKinematic(true);
    // VelocityChange ignores mass, so only the kinematic state can be what stops this push.
    rb.addForce({5, 0, 0}, ForceMode::VelocityChange);
    step();
    EXPECT_EQ(rb.velocity(), glm::vec3(0.0f));
    EXPECT_NEAR(o.transform().position().y, 10.0f, 1e-6f);  // no gravity either
}

}  // namespace
}  // namespace physics_test
