// A ball rolling over pieces laid end to end crosses the joins without bumping.
#include "physics_fixture.h"

namespace physics_test {
namespace {

// A flat strip of two triangles, 1 wide and `length` long along +z, top face at y = 0.
std::shared_ptr<engine::CollisionMesh> strip(float length) {
    auto mesh = std::make_shared<engine::CollisionMesh>();
    mesh->vertices = {{-1, 0, 0}, {1, 0, 0}, {1, 0, length}, {-1, 0, length}, {-1, 0, length * 0.5f}};
    mesh->indices = {0, 4, 1, 1, 4, 2, 2, 4, 3};
    return mesh;
}

struct SeamCase {
    const char* name;
    bool meshes;
    float speed;
};

class Seams : public PhysicsTest, public ::testing::WithParamInterface<SeamCase> {};

TEST_P(Seams, BallKeepsItsVerticalSpeedNearZeroAtEveryJoin) {
    const SeamCase& c = GetParam();
    const float length = 2.0f;
    auto mesh = strip(length);
    for (int i = 0; i < 10; ++i) {
        if (c.meshes) {
            engine::GameObject& piece = scene().createObject("Piece" + std::to_string(i));
            piece.transform().setPosition({0, 0, i * length});
            piece.addComponent<engine::MeshCollider>().mesh = mesh;
        } else {
            box("Piece" + std::to_string(i), {0, -0.5f, (i + 0.5f) * length}, {2, 1, length});
        }
    }
    engine::GameObject& o = ball("Ball", {0, 0.5f, 0.6f});
    engine::Rigidbody& rb = body(o);
    step(10);
    rb.setVelocity({0, 0, c.speed});
    rb.setAngularVelocity({c.speed / 0.5f, 0, 0});  // rolling, not sliding
    float worst = 0.0f;
    int joinsCrossed = 0;
    float lastZ = o.transform().position().z;
    for (int i = 0; i < 800 && o.transform().position().z < 9.5f * length; ++i) {
        step();
        const float z = o.transform().position().z;
        if (std::floor(z / length) != std::floor(lastZ / length)) ++joinsCrossed;
        lastZ = z;
        worst = std::max(worst, std::abs(rb.velocity().y));
    }
    EXPECT_GE(joinsCrossed, 8) << c.name;
    EXPECT_LT(worst, 0.05f) << c.name;
    EXPECT_NEAR(o.transform().position().y, 0.5f, 0.02f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Pieces, Seams,
                         ::testing::Values(SeamCase{"boxes, slow", false, 2.0f}, SeamCase{"boxes, fast", false, 8.0f},
                                           SeamCase{"meshes, slow", true, 2.0f}, SeamCase{"meshes, fast", true, 8.0f}),
                         [](const auto& info) { return std::string(info.param.meshes ? "Meshes" : "Boxes") +
                                                       (info.param.speed > 4 ? "Fast" : "Slow"); });

TEST_F(PhysicsTest, RealStepIsStillABump) {
    // The smoothing only hides edges flush with the surface: a raised piece still stops a ball.
    box("Low", {0, -0.5f, 1}, {2, 1, 2});
    box("High", {0, -0.3f, 3}, {2, 1, 2});
    engine::GameObject& o = ball("Ball", {0, 0.5f, 0.5f});
    step(5);
    body(o).setVelocity({0, 0, 2});
    step(50);
    EXPECT_LT(o.transform().position().z, 2.0f);
}

}  // namespace
}  // namespace physics_test
