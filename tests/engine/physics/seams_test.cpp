// A ball rolling over pieces laid end to end crosses the joins without bumping.
#include <vector>

#include <glm/trigonometric.hpp>

#include "physics_fixture.h"

namespace physics_test {
namespace {

// A flat strip of two triangles, 1 wide and `length` long along +z, top face at y = 0.
std::shared_ptr<engine::CollisionMesh> strip(float length) {
    auto mesh = std::make_shared<engine::CollisionMesh>();
    mesh->vertices = {{-1, 0, 0}, {1, 0, 0}, {1, 0, length}, {-1, 0, length}, {-1, 0, length * 0.5f}};
    // Three triangles fan out from vertex 4, halfway along the left edge, all wound to face up. A
    // ball rolling along x = 0 therefore also crosses inner edges, at z = 0.5 and 1.5 when length
    // is 2.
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
            // A strip starts at its origin while a box is centred on it, hence the half-length
            // shift in the other branch. Either way piece i covers z from 2i to 2i + 2 with its
            // top at y = 0.
            piece.transform().setPosition({0, 0, i * length});
            piece.addComponent<engine::MeshCollider>().mesh = mesh;
        } else {
            box("Piece" + std::to_string(i), {0, -0.5f, (i + 0.5f) * length}, {2, 1, length});
        }
    }
    engine::GameObject& o = ball("Ball", {0, 0.5f, 0.6f});
    engine::Rigidbody& rb = body(o);
    // Lets the ball settle first, so that landing motion is not counted in worst.
    step(10);
    rb.setVelocity({0, 0, c.speed});
    // Rolling speed is v / r about +x for motion along +z: 8 / 0.5 gives 16 rad/s.
    rb.setAngularVelocity({c.speed / 0.5f, 0, 0});  // rolling, not sliding
    float worst = 0.0f;
    int joinsCrossed = 0;
    float lastZ = o.transform().position().z;
    // Stops at z = 19, short of the end of the track at 20, so falling off is not measured; the
    // step limit ends the loop if the ball gets stuck.
    for (int i = 0; i < 800 && o.transform().position().z < 9.5f * length; ++i) {
        step();
        const float z = o.transform().position().z;
        // Going from z = 1.9 to 2.1 changes the floor from 0 to 1, which counts one join.
        if (std::floor(z / length) != std::floor(lastZ / length)) ++joinsCrossed;
        lastZ = z;
        worst = std::max(worst, std::abs(rb.velocity().y));
    }
    // The way from 0.6 to 19 has nine joins, at 2, 4 and so on to 18. Without this check a ball
    // that never moved would pass the speed limit below.
    EXPECT_GE(joinsCrossed, 8) << c.name;
    EXPECT_LT(worst, 0.05f) << c.name;
    EXPECT_NEAR(o.transform().position().y, 0.5f, 0.02f) << c.name;
}

// The generator builds names such as BoxesSlow because GoogleTest does not accept the commas and
// spaces of SeamCase::name in a test name.
INSTANTIATE_TEST_SUITE_P(Pieces, Seams,
                         ::testing::Values(SeamCase{"boxes, slow", false, 2.0f}, SeamCase{"boxes, fast", false, 8.0f},
                                           SeamCase{"meshes, slow", true, 2.0f}, SeamCase{"meshes, fast", true, 8.0f}),
                         [](const auto& info) { return std::string(info.param.meshes ? "Meshes" : "Boxes") +
                                                       (info.param.speed > 4 ? "Fast" : "Slow"); });

TEST_F(PhysicsTest, RealStepIsStillABump) {
    // The smoothing only hides edges flush with the surface: a raised piece still stops a ball.
    box("Low", {0, -0.5f, 1}, {2, 1, 2});
    // Its top is at -0.3 + 0.5 = 0.2, against 0 for the low piece. The ball meets the edge with
    // its centre 0.4 before z = 2, since 0.5² - 0.3² = 0.4².
    box("High", {0, -0.3f, 3}, {2, 1, 2});
    engine::GameObject& o = ball("Ball", {0, 0.5f, 0.5f});
    step(5);
    body(o).setVelocity({0, 0, 2});
    step(50);
    EXPECT_LT(o.transform().position().z, 2.0f);
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

TEST_F(PhysicsTest, ABallRollingAlongCapsulesLaidEndToEndKeepsItsHeight) {
    // Pipe pieces: capsules joined end to end, a straight run and then a bend of 15 degrees a piece.
    std::vector<glm::vec3> line{{0.0f, 0.0f, 0.0f}};
    for (int i = 0; i < 8; ++i) {
        // Pieces 0 to 3 run straight along +z; pieces 4 to 7 head 15, 30, 45 and 60 degrees
        // towards +x.
        const float heading = glm::radians(i < 4 ? 0.0f : 15.0f * static_cast<float>(i - 3));
        line.push_back(line.back() + glm::vec3(std::sin(heading), 0.0f, std::cos(heading)));
        engine::GameObject& piece = scene().createObject("Pipe" + std::to_string(i));
        // Centred on its segment and lowered by the radius, so the top of the pipe lies at y = 0.
        piece.transform().setPosition(0.5f * (line[line.size() - 2] + line.back()) + glm::vec3(0.0f, -0.3f, 0.0f));
        piece.transform().setEulerAngles({0.0f, glm::degrees(heading), 0.0f});
        auto& capsule = piece.addComponent<engine::CapsuleCollider>();
        capsule.radius = 0.3f;
        // The unit-long segment plus a radius of 0.3 at each end, so neighbours overlap at the
        // joints.
        capsule.height = 1.6f;
        capsule.direction = 2;
    }
    engine::GameObject& o = ball("Ball", {0, 0.5f, 0.3f});
    engine::Rigidbody& rb = body(o);
    step(5);
    float fastestVertical = 0.0f;
    for (int i = 0; i < 400 && i * 0.02f * 2.0f < 6.5f; ++i) {
        // Kept on the pipe's top by hand, spinning as it rolls; the pipe alone acts upwards.
        const glm::vec3 at = o.transform().position();
        // Picks the segment whose midpoint is nearest in the ground plane; this works because all
        // segments are equally long.
        std::size_t k = 1;
        float best = 1e9f;
        for (std::size_t j = 1; j < line.size(); ++j) {
            const float d = glm::length(0.5f * (line[j - 1] + line[j]) - glm::vec3(at.x, 0.0f, at.z));
            if (d < best) best = d, k = j;
        }
        const glm::vec3 heading = glm::normalize(line[k] - line[k - 1]);
        const glm::vec3 along = line[k - 1] + heading * glm::dot(glm::vec3(at.x, 0.0f, at.z) - line[k - 1], heading);
        // Two units per second along the segment, plus a pull back to its centre line: 0.05 off to
        // the side adds 0.5 sideways.
        const glm::vec3 guide = heading * 2.0f + (along - glm::vec3(at.x, 0.0f, at.z)) * 10.0f;
        // The vertical speed is passed through untouched, so whatever a joint does to it shows up
        // in fastestVertical.
        rb.setVelocity({guide.x, rb.velocity().y, guide.z});
        rb.setAngularVelocity(glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), guide) / 0.5f);
        step();
        fastestVertical = std::max(fastestVertical, std::abs(rb.velocity().y));
    }
    // The bend starts at z = 4, so passing 5.5 shows that the ball rolled over turned joints too.
    EXPECT_GT(o.transform().position().z, 5.5f);
    EXPECT_LT(fastestVertical, 0.05f) << "points the ball has rolled on from must not take the place of the one under it";
}

TEST_F(PhysicsTest, AMirroredObjectsCollidersAreMirroredToo) {
    // A capsule turned 45 degrees inside a parent mirrored in x lies along the mirrored axis.
    engine::GameObject& parent = scene().createObject("Mirror");
    parent.transform().setLocalScale({-1.0f, 1.0f, 1.0f});
    engine::GameObject& child = scene().createObject("Arm", &parent);
    // Mirroring puts the arm's centre at x = -1 and turns its axis from (0.7, 0, 0.7) to (-0.7, 0,
    // 0.7).
    child.transform().setLocalPosition({1.0f, 0.0f, 0.0f});
    child.transform().setLocalEulerAngles({0.0f, 45.0f, 0.0f});
    auto& capsule = child.addComponent<engine::CapsuleCollider>();
    capsule.radius = 0.2f;
    capsule.height = 3.0f;
    capsule.direction = 2;
    step();
    // Casts straight down through y = 0, where the capsule lies. It is the only collider in the
    // scene, so any hit is the arm.
    auto hitsAt = [&](float x, float z) {
        engine::RaycastHit hit;
        return engine::Physics::raycast(scene(), {x, 5.0f, z}, {0, -1, 0}, hit, 10.0f);
    };
    EXPECT_TRUE(hitsAt(-1.0f - 0.7f, 0.7f)) << "along the mirrored axis";
    EXPECT_FALSE(hitsAt(-1.0f + 0.7f, 0.7f)) << "not along the unmirrored one";
    EXPECT_TRUE(hitsAt(-1.0f, 0.0f)) << "at the mirrored place";
}

}  // namespace
}  // namespace physics_test
