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

TEST_F(Queries, RayReportsTheSurfaceItEntersOnEveryKindOfShape) {
    // Out of the way of the row above, one piece per layer: a turned box, a ball, a body of two
    // boxes on different layers, and a mesh hull (left to Bullet's own test).
    box("Turned", {0, 20, 10}, {1, 4, 4}).transform().setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    scene().find("Turned")->setLayer(20);
    ball("Ball", {0, 20, 20}, 0.5f).setLayer(21);
    engine::GameObject& pair = scene().createObject("Pair");
    pair.transform().setPosition({0, 20, 30});
    pair.addComponent<engine::Rigidbody>().isKinematic = true;
    box("Upper", {0, 21, 30}, {1, 1, 1}, &pair).setLayer(22);
    box("Lower", {0, 19, 30}, {1, 1, 1}, &pair).setLayer(23);
    step();
    struct Case {
        const char* what;
        glm::vec3 origin, direction;
        std::uint32_t mask;
        const char* expected;
        glm::vec3 point, normal;
    };
    const Case cases[] = {
        // Turned a quarter about z, the 4-wide side faces along x.
        {"turned box", {-10, 20, 10}, {1, 0, 0}, 1u << 20, "Turned", {-2, 20, 10}, {-1, 0, 0}},
        {"turned box, slanted", {-10, 19, 10}, {1, 0.1f, 0}, 1u << 20, "Turned", {-2, 19.8f, 10}, {-1, 0, 0}},
        {"turned box, from above", {0, 30, 10}, {0, -1, 0}, 1u << 20, "Turned", {0, 20.5f, 10}, {0, 1, 0}},
        {"ball", {-10, 20, 20}, {1, 0, 0}, 1u << 21, "Ball", {-0.5f, 20, 20}, {-1, 0, 0}},
        {"ball, off centre", {0, 30, 20.3f}, {0, -1, 0}, 1u << 21, "Ball", {0, 20.4f, 20.3f}, {0, 0.8f, 0.6f}},
        {"upper child", {0, 30, 30}, {0, -1, 0}, engine::kAllLayers, "Upper", {0, 21.5f, 30}, {0, 1, 0}},
        {"lower child through the upper", {0, 30, 30}, {0, -1, 0}, 1u << 23, "Lower", {0, 19.5f, 30}, {0, 1, 0}},
        {"past everything", {0, 30, 40}, {0, -1, 0}, engine::kAllLayers, "none", {}, {}},
    };
    for (const Case& c : cases) {
        engine::RaycastHit hit;
        const bool found =
            engine::Physics::raycast(scene(), c.origin, c.direction, hit, 100.0f, c.mask, engine::QueryTriggers::Ignore);
        EXPECT_EQ(found ? hit.collider->gameObject().name() : std::string("none"), c.expected) << c.what;
        if (!found) continue;
        EXPECT_NEAR(glm::length(hit.point - c.point), 0.0f, 0.01f) << c.what;
        EXPECT_NEAR(glm::length(hit.normal - c.normal), 0.0f, 0.01f) << c.what;
        EXPECT_NEAR(hit.distance, glm::length(hit.point - c.origin), 0.01f) << c.what;
    }
}

TEST_F(Queries, SweepSeesWhatCodeJustPlaced) {
    engine::GameObject& course = *scene().find("Course");
    course.transform().setPosition({30, 0, 0});
    float distance = 0.0f;
    EXPECT_EQ(sweep(1u << 10, engine::QueryTriggers::Ignore, &distance), "Course");
    EXPECT_NEAR(distance, 28.5f, 0.05f);
    EXPECT_EQ(sweep(1u << 10, engine::QueryTriggers::Ignore, nullptr), "Course");
}

TEST_F(Queries, ManyRaysHitWhatEachRayAloneHits) {
    // A field under a grid of rays: a turned box, a rolling ball, a body of two boxes, two
    // overlapping boxes with one top, a trigger; then a piece that code has just moved.
    box("Turned", {0, 20, 10}, {1, 4, 4}).transform().setRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1)));
    ball("Ball", {2, 20, 11}, 0.7f).setLayer(21);
    engine::GameObject& pair = scene().createObject("Pair");
    pair.transform().setPosition({-2, 20, 12});
    pair.addComponent<engine::Rigidbody>().isKinematic = true;
    box("Upper", {-2, 21, 12}, {1, 1, 1}, &pair).setLayer(22);
    box("Lower", {-2.3f, 19, 12}, {1, 1, 1}, &pair).setLayer(23);
    box("Left", {1, 18, 8}, {2, 1, 2});
    box("Right", {2, 18, 8}, {2, 1, 2});
    box("Cloud", {0, 23, 9}, {6, 1, 1}).getComponent<engine::BoxCollider>()->isTrigger = true;
    step(3);
    scene().find("Right")->transform().setPosition({2.5f, 18.2f, 8});

    std::vector<glm::vec3> origins;
    for (float z = 6; z <= 14; z += 0.5f)
        for (float x = -4; x <= 4; x += 0.25f) origins.push_back({x, 30, z});
    struct Case { glm::vec3 direction; std::uint32_t mask; engine::QueryTriggers triggers; };
    const Case cases[] = {{{0, -1, 0}, engine::kAllLayers, engine::QueryTriggers::Ignore},
                          {{0, -1, 0}, engine::kAllLayers, engine::QueryTriggers::Collide},
                          {{0.3f, -1, 0.2f}, ~(1u << 22), engine::QueryTriggers::Ignore}};
    for (const Case& c : cases) {
        std::vector<engine::RaycastHit> hits(origins.size());
        const int count = engine::Physics::raycastMany(scene(), origins, c.direction, hits, 40.0f, c.mask, c.triggers);
        int expectedCount = 0;
        for (std::size_t i = 0; i < origins.size(); ++i) {
            engine::RaycastHit alone;
            const bool found = engine::Physics::raycast(scene(), origins[i], c.direction, alone, 40.0f, c.mask, c.triggers);
            expectedCount += found ? 1 : 0;
            ASSERT_EQ(hits[i].collider, found ? alone.collider : nullptr) << i;
            if (!found) continue;
            EXPECT_EQ(hits[i].rigidbody, alone.rigidbody);
            EXPECT_EQ(hits[i].point, alone.point);
            EXPECT_EQ(hits[i].normal, alone.normal);
            EXPECT_EQ(hits[i].distance, alone.distance);
        }
        EXPECT_EQ(count, expectedCount);
        EXPECT_GT(count, 20);  // the field is really under the grid
    }
    // Moved by code just before: the moved piece is hit where it now is.
    engine::RaycastHit hit[1];
    const glm::vec3 above[1] = {{3.3f, 30, 8}};
    ASSERT_EQ(engine::Physics::raycastMany(scene(), above, {0, -1, 0}, hit, 40.0f), 1);
    EXPECT_EQ(hit[0].collider->gameObject().name(), "Right");
    EXPECT_NEAR(hit[0].point.y, 18.7f, 0.01f);
    // No direction, no length: nothing is hit, and every hit says so.
    hit[0].collider = scene().find("Left")->getComponent<engine::BoxCollider>();
    EXPECT_EQ(engine::Physics::raycastMany(scene(), above, {0, 0, 0}, hit, 40.0f), 0);
    EXPECT_EQ(hit[0].collider, nullptr);
    EXPECT_EQ(engine::Physics::raycastMany(scene(), above, {0, -1, 0}, hit, 0.0f), 0);
}

TEST_F(Queries, OverlapSphereFindsTheCollidersItTouches) {
    const auto found = engine::Physics::overlapSphere(scene(), {10, 0, 0}, 1.0f);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->gameObject().name(), "Other");
    // Into a list that already holds something: only this answer is left in it.
    std::vector<engine::Collider*> reused(found.begin(), found.end());
    engine::Physics::overlapSphere(scene(), {20, 0, 0}, 1.0f, reused);
    ASSERT_EQ(reused.size(), 1u);
    EXPECT_EQ(reused[0]->gameObject().name(), "Course");
    engine::Physics::overlapSphere(scene(), {0, 50, 0}, 1.0f, reused);
    EXPECT_TRUE(reused.empty());
}

}  // namespace
}  // namespace physics_test
