// Ray casts and sphere sweeps: layer masks and trigger skipping.
#include "physics_fixture.h"

namespace physics_test {
namespace {

class Queries : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        // Along +x from the origin: a trigger, a piece on layer 3, then a course piece on layer 10.
        box("Trigger", {5, 0, 0}, {1, 4, 4}).getComponent<engine::BoxCollider>()->isTrigger = true;
        box("Other", {10, 0, 0}, {1, 4, 4}).setLayer(3);
        box("Course", {20, 0, 0}, {1, 4, 4}).setLayer(10);
    }
    std::string sweep(std::uint32_t mask, engine::QueryTriggers triggers, float* distance = nullptr) {
        engine::RaycastHit hit;
        if (!engine::Physics::sphereCast(scene(), {0, 0, 0}, 1.0f, {1, 0, 0}, hit, 100.0f, mask, triggers))
            return "none";
        if (distance) *distance = hit.distance;
        return hit.collider->gameObject().name();
    }
    std::string ray(std::uint32_t mask, engine::QueryTriggers triggers) {
        engine::RaycastHit hit;
        if (!engine::Physics::raycast(scene(), {0, 0, 0}, {1, 0, 0}, hit, 100.0f, mask, triggers)) return "none";
        return hit.collider->gameObject().name();
    }
};

TEST_F(Queries, SweepAndRayHonourLayerMasksAndTheTriggerSwitch) {
    using engine::QueryTriggers;
    const std::uint32_t courseLayers = 7168;  // layers 10, 11, 12
    struct Case { std::uint32_t mask; QueryTriggers triggers; const char* expected; };
    const Case cases[] = {{engine::kAllLayers, QueryTriggers::Collide, "Trigger"},
                          {engine::kAllLayers, QueryTriggers::Ignore, "Other"},
                          {courseLayers, QueryTriggers::Ignore, "Course"},
                          {courseLayers, QueryTriggers::Collide, "Course"},  // the trigger is on layer 0
                          {1u << 4, QueryTriggers::Collide, "none"}};
    for (const Case& c : cases) {
        EXPECT_EQ(sweep(c.mask, c.triggers), c.expected) << c.mask;
        EXPECT_EQ(ray(c.mask, c.triggers), c.expected) << c.mask;
    }
}

TEST_F(Queries, SweepReportsPointNormalAndDistanceOfTheFirstSurface) {
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::sphereCast(scene(), {0, 0, 0}, 1.0f, {1, 0, 0}, hit, 100.0f, 1u << 10,
                                            engine::QueryTriggers::Ignore));
    EXPECT_NEAR(hit.point.x, 19.5f, 0.02f);  // the near face of the course piece
    EXPECT_NEAR(hit.distance, 18.5f, 0.05f);  // the sphere's centre stops a radius short of it
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
    EXPECT_EQ(hit.rigidbody, nullptr);
}

TEST_F(Queries, SweepSeesWhatCodeJustPlaced) {
    engine::GameObject& course = *scene().find("Course");
    course.transform().setPosition({30, 0, 0});
    float distance = 0.0f;
    EXPECT_EQ(sweep(1u << 10, engine::QueryTriggers::Ignore, &distance), "Course");
    EXPECT_NEAR(distance, 28.5f, 0.05f);
    EXPECT_EQ(sweep(1u << 10, engine::QueryTriggers::Ignore, nullptr), "Course");
}

TEST_F(Queries, OverlapSphereFindsTheCollidersItTouches) {
    const auto found = engine::Physics::overlapSphere(scene(), {10, 0, 0}, 1.0f);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->gameObject().name(), "Other");
}

}  // namespace
}  // namespace physics_test
