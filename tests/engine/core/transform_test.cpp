/*
 * Pins down how rotations are built and how placement flows down a tree of scene objects. The
 * Euler test is plain arithmetic; the others build objects in the fixture's scene, change a parent
 * or a local value, and read the world result back. Results mostly go through one tolerant helper,
 * because quaternions and matrices leave small float errors.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "core_fixture.h"

namespace {

using TransformTest = fixture::CoreTest;

// Compares axis by axis with a slack of 1e-4, so a failure shows which axis is off.
void expectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(EulerAngles, TurnZThenXThenY) {
    // +90 about y takes +z to +x.
    expectNear(engine::quatFromEuler({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
    // z first, then x: the x axis turned by z=90 becomes +y, then x=90 leaves it at +y... check a mix.
    const glm::quat q = engine::quatFromEuler({30, 45, 60});
    // The rightmost factor reaches the vector first, so this product spells out z by 60, x by 30,
    // then y by 45 without using quatFromEuler.
    const glm::quat expected = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)) *
                               glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0)) *
                               glm::angleAxis(glm::radians(60.0f), glm::vec3(0, 0, 1));
    expectNear(q * glm::vec3(1, 2, 3), expected * glm::vec3(1, 2, 3));
    expectNear(engine::eulerFromQuat(q), {30, 45, 60});
    expectNear(engine::eulerFromQuat(engine::quatFromEuler({-10, 0, 0})), {350, 0, 0});
}

TEST_F(TransformTest, ChildFollowsParentAndKeepsWorldPlacementWhenAsked) {
    auto& parent = engine.scene().createObject("parent");
    auto& child = engine.scene().createObject("child", &parent);
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setEulerAngles({0, 90, 0});
    // The parent's quarter turn carries local +z to world +x, so one unit ahead of x = 10 is x =
    // 11.
    child.transform().setLocalPosition({0, 0, 1});
    expectNear(child.transform().position(), {11, 0, 0});
    expectNear(child.transform().forward(), {1, 0, 0});

    child.transform().setParent(nullptr, true);
    expectNear(child.transform().position(), {11, 0, 0});
    expectNear(child.transform().forward(), {1, 0, 0});

    // With false the local values stay and are read under the new parent: (11, 0, 0) turned 90
    // about y is (0, 0, -11), which puts the child at (10, 0, -11).
    child.transform().setParent(&parent.transform(), false);
    expectNear(child.transform().position(), parent.transform().transformPoint({11, 0, 0}));
}

TEST_F(TransformTest, AMirroredObjectStaysMirroredWhenMovedKeepingItsWorldPlacement) {
    // What the floating origin does to every course piece: from one root to another.
    auto& from = engine.scene().createObject("from");
    auto& to = engine.scene().createObject("to");
    to.transform().setPosition({0, 0, -20});
    auto& piece = engine.scene().createObject("piece", &from);
    piece.transform().setLocalPosition({1, 0, 2});
    piece.transform().setLocalEulerAngles({0, -90, 0});
    piece.transform().setLocalScale({1, 1, -1});
    const glm::mat4 before = piece.transform().localToWorldMatrix();
    piece.transform().setParent(&to.transform(), true);
    const glm::mat4 after = piece.transform().localToWorldMatrix();
    for (int c = 0; c < 4; ++c) expectNear(glm::vec3(after[c]), glm::vec3(before[c]));
    // Equal matrices alone would not settle this: the mirror could sit on another axis with a
    // different rotation and give the same columns.
    EXPECT_LT(piece.transform().localScale().z, 0.0f);
}

TEST_F(TransformTest, ChangeCountRisesWithAncestors) {
    auto& root = engine.scene().createObject("root");
    auto& mid = engine.scene().createObject("mid", &root);
    auto& leaf = engine.scene().createObject("leaf", &mid);
    leaf.transform().watchPlacement();
    const auto before = leaf.transform().changeCount();
    // Taken after watchPlacement, as the baseline for a count shared by all transforms. The root's
    // move shifts three objects, but only the leaf is watched, so it rises by one.
    const auto watchedBefore = engine::Transform::watchedChangesEverywhere();
    (void)leaf.transform().position();
    (void)leaf.transform().worldToLocalMatrix();
    root.transform().translate({0, 0, -20});
    EXPECT_GT(leaf.transform().changeCount(), before);
    EXPECT_EQ(engine::Transform::watchedChangesEverywhere(), watchedBefore + 1) << "the leaf's change, not its parents'";
    expectNear(leaf.transform().position(), {0, 0, -20});
    // The inverse kept from before the move follows it.
    expectNear(leaf.transform().inverseTransformPoint({0, 0, -20}), {0, 0, 0});
    mid.transform().setLocalEulerAngles({0, 90, 0});
    expectNear(leaf.transform().inverseTransformPoint(leaf.transform().transformPoint({1, 2, 3})), {1, 2, 3});
    // The point lies one unit along +x from mid, and undoing mid's quarter turn makes that local
    // +z.
    expectNear(leaf.transform().inverseTransformPoint({1, 0, -20}), {0, 0, 1});
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
    auto& o = engine.scene().createObject("o");
    o.transform().setPosition({1, 1, 1});
    o.transform().lookAt({1, 1, 5});
    expectNear(o.transform().forward(), {0, 0, 1});
    o.transform().lookAt({4, 1, 1});
    expectNear(o.transform().forward(), {1, 0, 0});
    expectNear(o.transform().up(), {0, 1, 0});
    o.transform().lookAt({1, 5, 1});  // straight up: still a valid rotation
    expectNear(o.transform().forward(), {0, 1, 0});
}

}  // namespace
