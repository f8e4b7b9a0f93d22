// Kinematic moves that carry, transforms moved by code (the shifting course), and joints.
#include "physics_fixture.h"

#include "engine/core/transform.h"

namespace physics_test {
namespace {

TEST_F(PhysicsTest, BeltPlacedBackAndMovedForwardCarriesWhatRestsOnIt) {
    // A conveyor belt: each step the surface is put back by one step's travel, then moved
    // forward kinematically, so it stays in place while moving at the belt speed.
    engine::GameObject& belt = box("Belt", {0, -0.5f, 0}, {4, 1, 40});
    engine::Rigidbody& beltBody = belt.addComponent<engine::Rigidbody>();
    beltBody.isKinematic = true;
    engine::GameObject& crate = box("Crate", {-1, 0.25f, -15}, {0.5f, 0.5f, 0.5f});
    crate.addComponent<engine::Rigidbody>();
    engine::GameObject& o = ball("Ball", {1, 0.5f, -15});
    body(o).angularDrag = 0.0f;  // the rolling speed below holds for a freely spinning ball
    const float speed = 3.0f;
    step(10);  // settle
    for (int i = 0; i < 150; ++i) {
        const glm::vec3 home = beltBody.position();
        beltBody.setPosition(home - glm::vec3(0, 0, speed * dt()));
        beltBody.movePosition(home);
        step();
    }
    EXPECT_NEAR(body(crate).velocity().z, speed, 0.1f * speed);
    // A free ball also spins up: it rolls on the belt, its centre going 2/7 of the belt speed.
    EXPECT_NEAR(body(o).velocity().z, speed * 2.0f / 7.0f, 0.1f * speed * 2.0f / 7.0f);
    EXPECT_NEAR(belt.transform().position().z, 0.0f, 1e-4f);  // the belt itself stays put
}

TEST_F(PhysicsTest, KinematicMoveIsReachedInTheNextStepAndPushes) {
    engine::GameObject& pusher = box("Pusher", {0, 0.5f, 0}, {1, 1, 1});
    engine::Rigidbody& rb = pusher.addComponent<engine::Rigidbody>();
    rb.isKinematic = true;
    box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    engine::GameObject& o = ball("Ball", {0, 0.5f, 1.05f});
    step(5);
    for (int i = 0; i < 25; ++i) {
        rb.movePosition(rb.position() + glm::vec3(0, 0, 0.04f));
        step();
    }
    EXPECT_NEAR(pusher.transform().position().z, 1.0f, 1e-4f);
    EXPECT_GT(o.transform().position().z, 2.0f - 0.05f);  // pushed ahead of the pusher's front face
}

TEST_F(PhysicsTest, KinematicRotationTurnsTheBody) {
    engine::GameObject& wheel = box("Wheel", {0, 0, 0}, {1, 1, 1});
    engine::Rigidbody& rb = wheel.addComponent<engine::Rigidbody>();
    rb.isKinematic = true;
    const glm::quat turn = engine::quatFromEuler({0, 90, 0});
    rb.moveRotation(turn);
    step();
    EXPECT_NEAR(glm::abs(glm::dot(wheel.transform().rotation(), turn)), 1.0f, 1e-5f);
}

TEST_F(PhysicsTest, ShiftedParentMovesStaticAndDynamicBodiesKeepingTheirVelocity) {
    engine::GameObject& content = scene().createObject("Content");
    engine::GameObject& piece = box("Piece", {0, 0, 30}, {2, 2, 2}, &content);
    engine::GameObject& o = ball("Ball", {0, 5, 25}, 0.5f, &content);
    engine::Rigidbody& rb = body(o);
    rb.useGravity = false;
    rb.setVelocity({1, 0, 4});
    rb.setAngularVelocity({2, 0, 0});
    step();
    const glm::vec3 before = o.transform().position();

    content.transform().setPosition({0, 0, -20});  // the floating origin shifts the course
    step();
    const glm::vec3 after = o.transform().position();
    EXPECT_NEAR(after.z, before.z - 20.0f + 4.0f * dt(), 1e-3f);
    EXPECT_NEAR(after.x, before.x + 1.0f * dt(), 1e-3f);
    EXPECT_NEAR(rb.velocity().z, 4.0f, 1e-4f);
    EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-4f);
    EXPECT_NEAR(rb.angularVelocity().x, 2.0f, 1e-2f);
    // The static piece moved too: a ray finds it at its new place.
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::raycast(scene(), {0, 0, 0}, {0, 0, 1}, hit, 50.0f));
    EXPECT_EQ(&hit.collider->gameObject(), &piece);
    EXPECT_NEAR(hit.point.z, 9.0f, 1e-3f);
}

TEST_F(PhysicsTest, PendingKinematicMoveFollowsAShiftOfItsParent) {
    engine::GameObject& content = scene().createObject("Content");
    engine::GameObject& platform = box("Platform", {0, 0, 10}, {1, 1, 1}, &content);
    engine::Rigidbody& rb = platform.addComponent<engine::Rigidbody>();
    rb.isKinematic = true;
    step();
    rb.movePosition({0, 0, 10.1f});
    content.transform().setPosition({0, 0, -20});
    step();
    EXPECT_NEAR(platform.transform().position().z, -9.9f, 1e-4f);
}

TEST_F(PhysicsTest, JointedBoardReturnsTowardsItsConnectedPose) {
    engine::GameObject& anchor = box("Anchor", {0, 0, 5}, {0.2f, 0.2f, 0.2f});
    engine::Rigidbody& anchorBody = anchor.addComponent<engine::Rigidbody>();
    anchorBody.isKinematic = true;
    engine::GameObject& board = box("Board", {0, 0, 0}, {3, 0.2f, 1});
    board.transform().setRotation(engine::quatFromEuler({0, 0, 10}));
    engine::Rigidbody& boardBody = board.addComponent<engine::Rigidbody>();
    boardBody.useGravity = false;
    engine::ConfigurableJoint& joint = board.addComponent<engine::ConfigurableJoint>();
    joint.angular[2] = engine::JointAxisSettings{1, -40.0f, 40.0f, 50.0f, 2.0f};  // about z: springy
    joint.connect(&anchorBody);
    step();
    EXPECT_TRUE(joint.connected());
    const glm::quat rest = board.transform().rotation();

    boardBody.addTorque({0, 0, 3}, engine::ForceMode::Impulse);
    step(5);
    const float pushed = glm::degrees(glm::angle(glm::inverse(rest) * board.transform().rotation()));
    EXPECT_GT(pushed, 3.0f);
    step(300);
    const float settled = glm::degrees(glm::angle(glm::inverse(rest) * board.transform().rotation()));
    EXPECT_LT(settled, 1.0f);
    // Locked axes held the board where it was connected.
    EXPECT_NEAR(glm::length(board.transform().position()), 0.0f, 0.01f);
}

TEST_F(PhysicsTest, JointWithLockedAxesCarriesTheBoardWithItsBody) {
    engine::GameObject& anchor = box("Anchor", {0, 0, 5}, {0.2f, 0.2f, 0.2f});
    engine::Rigidbody& anchorBody = anchor.addComponent<engine::Rigidbody>();
    anchorBody.isKinematic = true;
    engine::GameObject& board = box("Board", {0, 0, 0}, {3, 0.2f, 1});
    board.addComponent<engine::Rigidbody>();
    board.addComponent<engine::ConfigurableJoint>().connect(&anchorBody);
    step(60);  // gravity pulls, every axis is locked
    EXPECT_NEAR(board.transform().position().y, 0.0f, 0.02f);
    anchor.destroy();
    scene().flushRemovals();
    step(30);
    EXPECT_LT(board.transform().position().y, -0.5f);  // the joint went with its body
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

TEST_F(PhysicsTest, CollidersOnChildrenJoinTheirBodyAsOneCompound) {
    box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    engine::GameObject& cart = scene().createObject("Cart");
    cart.transform().setPosition({0, 2, 0});
    engine::Rigidbody& rb = cart.addComponent<engine::Rigidbody>();
    engine::GameObject& left = box("Left", {-1, 2, 0}, {0.5f, 0.5f, 0.5f}, &cart);
    engine::GameObject& right = box("Right", {1, 2, 0}, {0.5f, 0.5f, 0.5f}, &cart);
    ReportLog& log = cart.addComponent<ReportLog>();
    step(100);
    // Both parts rest on the ground, 2 apart as built, and the body's centre sits between them.
    EXPECT_NEAR(left.transform().position().y, 0.25f, 0.02f);
    EXPECT_NEAR(right.transform().position().y, 0.25f, 0.02f);
    EXPECT_NEAR(glm::distance(left.transform().position(), right.transform().position()), 2.0f, 1e-3f);
    EXPECT_NEAR(rb.worldCenterOfMass().x, 0.0f, 1e-3f);
    // One pair per touching collider, reported to the body's object.
    EXPECT_EQ(log.count("enter Ground"), 2);
    bool sawLeft = false, sawRight = false;
    for (const engine::Contact& c : log.contacts) {
        sawLeft = sawLeft || c.thisCollider == left.getComponent<engine::Collider>();
        sawRight = sawRight || c.thisCollider == right.getComponent<engine::Collider>();
        EXPECT_EQ(c.thisCollider->attachedRigidbody(), &rb);
    }
    EXPECT_TRUE(sawLeft && sawRight);
}


// A step that moved only bodies (nothing below them with a collider or body of its own) leaves
// the next sync nothing to walk over; whatever moves after it is still placed: a piece through its
// parent or its own transform, a body carried by another body's step.
TEST_F(PhysicsTest, WhatMovesAfterAStepThatMovedOnlyBodiesIsPlaced) {
    engine::GameObject& content = scene().createObject("Content");
    engine::GameObject& piece = box("Piece", {0, 0, 30}, {2, 2, 2}, &content);
    ball("Faller", {5, 50, 0});
    auto pieceAt = [&] {
        engine::RaycastHit hit;
        const bool found = engine::Physics::raycast(scene(), {0, 0, -100}, {0, 0, 1}, hit, 500.0f) &&
                           &hit.collider->gameObject() == &piece;
        return found ? hit.point.z : -1000.0f;
    };
    step(3);
    content.transform().setPosition({0, 0, -20});
    EXPECT_NEAR(pieceAt(), 9.0f, 1e-3f) << "moved with its parent";
    step(3);
    piece.transform().setPosition({0, 0, 40});
    step();
    EXPECT_NEAR(pieceAt(), 39.0f, 1e-3f) << "moved by its own transform";

    // A kinematic body under a moving body is placed where the carrier's step took it.
    engine::GameObject& carrier = ball("Carrier", {-5, 50, 0});
    body(carrier).useGravity = false;
    body(carrier).setVelocity({0, 0, 10});
    engine::GameObject& carried = box("Carried", {-5, 53, 0}, {1, 1, 1}, &carrier);
    carried.addComponent<engine::Rigidbody>().isKinematic = true;
    step(10);
    const glm::vec3 at = carried.transform().position();
    EXPECT_GT(at.z, 1.5f);
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::raycast(scene(), {at.x, 60.0f, at.z}, {0, -1, 0}, hit, 20.0f));
    EXPECT_EQ(&hit.collider->gameObject(), &carried);
    EXPECT_NEAR(hit.point.y, at.y + 0.5f, 1e-3f);
}

}  // namespace
}  // namespace physics_test
