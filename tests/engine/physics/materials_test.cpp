// Physics materials: shared by name, compared by identity, mixed by their combine rules.
#include "physics_fixture.h"

#include "engine/core/content_error.h"

namespace physics_test {
namespace {

using engine::MaterialCombine;

TEST(MaterialCombineRules, StrongerRuleWinsAndMixesTheValues) {
    struct Case { MaterialCombine a, b; float expected; };
    // The values are 0.2 and 0.8 throughout: average 0.5, minimum 0.2, product 0.16, maximum 0.8.
    // When the sides differ, one rule is used for both, whichever side it stands on: Minimum and
    // Multiply beat Average, and Maximum beats Minimum and Multiply.
    const Case cases[] = {{MaterialCombine::Average, MaterialCombine::Average, 0.5f},
                          {MaterialCombine::Minimum, MaterialCombine::Average, 0.2f},
                          {MaterialCombine::Average, MaterialCombine::Multiply, 0.16f},
                          {MaterialCombine::Maximum, MaterialCombine::Minimum, 0.8f},
                          {MaterialCombine::Multiply, MaterialCombine::Maximum, 0.8f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(engine::combineMaterialValue(0.2f, c.a, 0.8f, c.b), c.expected, 1e-6f)
            << static_cast<int>(c.a) << " " << static_cast<int>(c.b);
    }
}

TEST_F(PhysicsTest, SameNameGivesTheSameMaterialObject) {
    auto ice = engine().assets().load<engine::PhysicsMaterial>("Ice");
    auto again = engine().assets().load<engine::PhysicsMaterial>("Ice");
    auto rubber = engine().assets().load<engine::PhysicsMaterial>("Rubber");
    // The pointers are compared, not the contents: a second load by the same name must return the
    // object already held, or comparing materials by identity would fail.
    EXPECT_EQ(ice.get(), again.get());
    EXPECT_NE(ice.get(), rubber.get());
    EXPECT_EQ(ice->properties.frictionCombine, MaterialCombine::Minimum);
    EXPECT_EQ(rubber->properties.bounceCombine, MaterialCombine::Maximum);
    EXPECT_FLOAT_EQ(rubber->properties.staticFriction, 1.0f);
    // A collider hands its material out as the same shared object.
    engine::GameObject& piece = box("Piece", {0, 0, 0}, {1, 1, 1});
    piece.getComponent<engine::BoxCollider>()->material = ice;
    EXPECT_EQ(piece.getComponent<engine::BoxCollider>()->sharedMaterial().get(), again.get());
}

TEST_F(PhysicsTest, BrokenOrMissingMaterialIsAClearContentError) {
    EXPECT_THROW(engine().assets().load<engine::PhysicsMaterial>("Broken"), engine::ContentError);
    EXPECT_THROW(engine().assets().load<engine::PhysicsMaterial>("NoSuchMaterial"), engine::ContentError);
    // A name with path parts is refused with the same error, although plain Ice loads.
    EXPECT_THROW(engine().assets().load<engine::PhysicsMaterial>("../physics/Ice"), engine::ContentError);
}

TEST_F(PhysicsTest, CombinedFrictionDecidesHowFastASlidingBoxStops) {
    // Ice takes the minimum: ice on rubber slides almost freely; rubber on rubber grips.
    auto ice = engine().assets().load<engine::PhysicsMaterial>("Ice");
    auto rubber = engine().assets().load<engine::PhysicsMaterial>("Rubber");
    engine::GameObject& ground = box("Ground", {0, -0.5f, 0}, {200, 1, 10});
    ground.getComponent<engine::BoxCollider>()->material = rubber;
    // Returns the speed left after half a second. The two sleds start 100 apart and slide 2.5 m at
    // most, so they never meet or leave the ground, which reaches from -100 to 100.
    auto slide = [&](const std::shared_ptr<engine::PhysicsMaterial>& material, float x) {
        engine::GameObject& sled = box("Sled", {x, 0.25f, 0}, {1, 0.5f, 1});
        sled.getComponent<engine::BoxCollider>()->material = material;
        engine::Rigidbody& rb = sled.addComponent<engine::Rigidbody>();
        // Lets the sled settle first, so that friction acts from the start of the slide.
        step(5);
        rb.setVelocity({5, 0, 0});
        step(25);  // half a second
        return rb.velocity().x;
    };
    const float onIce = slide(ice, -50);
    const float onRubber = slide(rubber, 50);
    // Expected deceleration mu * g: 0.02 * 9.81 * 0.5 s ~ 0.1 off; rubber (0.9) stops within 0.57 s.
    EXPECT_NEAR(onIce, 5.0f - 0.02f * 9.81f * 0.5f, 0.15f);
    // With friction 0.9 about 5 - 0.9 * 9.81 * 0.5 = 0.6 is left, below the limit of 1.
    EXPECT_LT(onRubber, 1.0f);
}

TEST_F(PhysicsTest, BounceUsesTheCombinedBounciness) {
    auto rubber = engine().assets().load<engine::PhysicsMaterial>("Rubber");
    box("Ground", {0, -0.5f, 0}, {20, 1, 20});  // no material: bounciness 0, but rubber takes the maximum
    engine::GameObject& o = ball("Ball", {0, 3, 0});
    o.getComponent<engine::SphereCollider>()->material = rubber;
    // Tracked only after the landing, since the starting height of 3 would otherwise be the
    // highest value. The ball counts as landed below 0.6, just above its resting centre of 0.5.
    float highest = 0.0f;
    bool landed = false;
    for (int i = 0; i < 150; ++i) {
        step();
        const float y = o.transform().position().y;
        if (y < 0.6f) landed = true;
        if (landed) highest = std::max(highest, y);
    }
    // Dropped from 2.5 m above resting height: 0.8 restitution keeps ~64% of the height.
    EXPECT_GT(highest, 0.5f + 2.5f * 0.45f);
    // The ideal rebound peaks at 0.5 + 2.5 * 0.64 = 2.1. The bounds of 1.625 and 2.5 allow for
    // losses in the stepping but rule out both a dead stop and a full bounce.
    EXPECT_LT(highest, 0.5f + 2.5f * 0.8f);
}

}  // namespace
}  // namespace physics_test
