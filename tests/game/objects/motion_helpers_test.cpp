// The motion and placement helpers: following with the offset taken at the start, holding a
// world rotation, spawning copies at creation or before the first frame, a random colour through
// a property block, and the signs of the random spins.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/core/template_store.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "game/course/course_world.h"
#include "game/objects/basic_instantiator.h"
#include "game/objects/copy_location.h"
#include "game/objects/lock_rotation.h"
#include "game/objects/random_color.h"
#include "game/objects/rotation_force.h"
#include "game/objects/rotation_script.h"

namespace {

using course_test::CourseWorld;

// An object whose component T is set up by `setUp` before it comes alive.
template <class T, class SetUp>
T& addDormant(CourseWorld& world, const char* name, SetUp setUp) {
    // The object is switched off before T is added and on again only after setUp, so the component
    // comes alive with its fields filled in and with whatever other components setUp put beside
    // it. Setting the fields after creation would be too late for work done at that moment. The
    // scene keeps the object, and the caller gets a plain reference.
    engine::GameObject& object = world.engine().scene().createObject(name);
    object.setActive(false);
    T& component = object.addComponent<T>();
    setUp(object, component);
    object.setActive(true);
    return component;
}

TEST(CopyLocation, KeepsTheOffsetItHadAtTheStart) {
    CourseWorld world;
    engine::GameObject& target = world.engine().scene().createObject("Target");
    auto& follower = addDormant<game::CopyLocation>(world, "Follower", [&](engine::GameObject& o, game::CopyLocation& c) {
        o.transform().setPosition({1.0f, 2.0f, 3.0f});
        c.target = &target.transform();
    });
    // The first step lets the follower start and take its offset: its own (1, 2, 3) minus the
    // target's untouched origin.
    world.physicsSteps(1);
    EXPECT_EQ(follower.offset, glm::vec3(1.0f, 2.0f, 3.0f));

    // Switched off while the target moves away, then on again: the old offset still holds.
    follower.setEnabled(false);
    target.transform().setPosition({10.0f, 0.0f, 0.0f});
    world.physicsSteps(2);
    follower.setEnabled(true);
    world.physicsSteps(1);
    // The target at (10, 0, 0) plus the kept offset gives (11, 2, 3). An offset taken afresh on
    // switching on would have been (-9, 2, 3) and would have left the follower at (1, 2, 3).
    EXPECT_EQ(follower.transform().position(), glm::vec3(11.0f, 2.0f, 3.0f));
    EXPECT_EQ(follower.transform().rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));

    // Without the offset the follower lands exactly on the target. The target is also turned by 90
    // degrees here, to show that position is copied and rotation is not.
    follower.saveOffset = false;
    target.transform().setRotation(engine::quatFromEuler({0.0f, 90.0f, 0.0f}));
    world.physicsSteps(1);
    EXPECT_EQ(follower.transform().position(), glm::vec3(10.0f, 0.0f, 0.0f));
    EXPECT_EQ(follower.transform().rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

TEST(CopyLocation, TheFrameVariantFollowsOnFramesOnly) {
    CourseWorld world;
    engine::GameObject& target = world.engine().scene().createObject("Target");
    auto& follower = addDormant<game::CopyLocationOnUpdate>(world, "Follower", [&](engine::GameObject& o, game::CopyLocationOnUpdate& c) {
        o.transform().setPosition({0.0f, 1.0f, 0.0f});
        c.target = &target.transform();
    });
    // One frame has to pass before the target moves, because the offset (0, 1, 0) is taken then.
    // Moving the target first would build its z of 5 into the offset.
    world.engine().runFrame(0.0);
    target.transform().setPosition({0.0f, 0.0f, 5.0f});
    // The target is already at z 5, yet physics steps alone must leave the follower where it was;
    // the next frame then brings it to (0, 1, 5).
    world.physicsSteps(3);
    EXPECT_EQ(follower.transform().position(), glm::vec3(0.0f, 1.0f, 0.0f));
    world.engine().runFrame(0.0);
    EXPECT_EQ(follower.transform().position(), glm::vec3(0.0f, 1.0f, 5.0f));
}

TEST(LockRotation, HoldsTheWorldRotationWhateverTheParentDoes) {
    CourseWorld world;
    engine::GameObject& parent = world.engine().scene().createObject("Parent");
    engine::GameObject& child = world.engine().scene().createObject("Child", &parent);
    // The child is turned before the component is added, so this is the rotation it finds and has
    // to hold. The frame that follows lets it take hold before the parent turns.
    child.transform().setRotation(engine::quatFromEuler({0.0f, 30.0f, 0.0f}));
    const glm::quat held = child.transform().rotation();
    child.addComponent<game::LockRotation>();
    world.engine().runFrame(0.0);
    parent.transform().setRotation(engine::quatFromEuler({40.0f, 70.0f, 10.0f}));
    world.engine().runFrame(0.0);
    const glm::quat now = child.transform().rotation();
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared with 1 rather than the components one by one.
    EXPECT_NEAR(std::abs(glm::dot(now, held)), 1.0f, 1e-5f);
}

TEST(BasicInstantiator, ClonesAtCreationOrBeforeTheFirstFrame) {
    struct Case {
        const char* name;
        int number;
        bool onAwake;
        bool setParent;
        // The number of copies expected as soon as the spawner is alive, and after one physics
        // step. With onAwake off, three copies read as 0 and then 3; with it on, both numbers are
        // 3.
        std::size_t atCreation, afterStart;
    } cases[] = {
        {"none", 0, true, false, 0, 0},
        {"at creation", 3, true, false, 3, 3},
        {"before the first frame", 3, false, false, 0, 3},
        {"as children", 2, true, true, 2, 2},
    };
    for (const Case& c : cases) {
        // A new world for each case keeps the copies of one case out of the next one's count.
        CourseWorld world;
        const engine::GameObject& gem = world.engine().templates().get("Course/Gem");
        auto count = [&] {
            std::size_t n = 0;
            // Looks at scene roots alone, so it cannot see copies made as children of the spawner;
            // for those the spawner's child count is used instead. Objects already on their way
            // out are not counted.
            for (const auto& root : world.engine().scene().roots())
                if (root->name() == "Gem" && !root->isBeingDestroyed()) ++n;
            return n;
        };
        auto& spawner = addDormant<game::BasicInstantiator>(world, "Spawner", [&](engine::GameObject& o, game::BasicInstantiator& b) {
            o.transform().setPosition({5.0f, 0.0f, 0.0f});
            // The template store hands out a const object while obj is a pointer to a non-const
            // one. The test itself changes nothing through it.
            b.obj = const_cast<engine::GameObject*>(&gem);
            b.number = c.number;
            b.onAwake = c.onAwake;
            b.setParent = c.setParent;
        });
        const std::size_t made = c.setParent ? spawner.transform().childCount() : count();
        EXPECT_EQ(made, c.atCreation) << c.name;
        world.physicsSteps(1);
        const std::size_t after = c.setParent ? spawner.transform().childCount() : count();
        EXPECT_EQ(after, c.afterStart) << c.name;
        if (c.setParent && after > 0) {
            // The template's own position, taken in the spawner's frame.
            EXPECT_EQ(spawner.transform().child(0).position(), glm::vec3(5.0f, 0.0f, 0.0f) + gem.transform().localPosition()) << c.name;
        }
    }
}

TEST(RandomColor, OneColourIsAlwaysTakenAndTheMaterialIsLeftAlone) {
    CourseWorld world;
    for (int i = 0; i < 5; ++i) {
        engine::GameObject& piece = world.spawn("Course/Gem");
        engine::GameObject& shape = piece.transform().find("Shape")->gameObject();
        auto* renderer = shape.getComponent<engine::MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        const glm::vec4 shared = renderer->sharedMaterial()->getColor("_Color");
        // The shape is off while the component gets its colours, so it cannot pick from an empty
        // list when it comes alive.
        shape.setActive(false);
        auto& colour = shape.addComponent<game::RandomColor>();
        // With a single entry the random pick has one possible outcome, so the result can be
        // compared exactly.
        colour.colors = {glm::vec4(0.1f, 0.2f, 0.3f, 1.0f)};
        shape.setActive(true);
        world.physicsSteps(1);
        engine::PropertyBlock block;
        renderer->getPropertyBlock(block);
        EXPECT_EQ(block.getColor("_Color"), glm::vec4(0.1f, 0.2f, 0.3f, 1.0f));
        EXPECT_EQ(renderer->sharedMaterial()->getColor("_Color"), shared);
    }
}

TEST(RandomSpins, TheScriptTurnsAllAxesOneWayTheForcePicksASignPerAxis) {
    CourseWorld world;
    bool mixedForce = false;
    // One round proves little about signs. If the three axes draw theirs evenly and independently,
    // all agree in one round out of four, so forty rounds without a mixed one are practically
    // impossible.
    for (int i = 0; i < 40; ++i) {
        auto& script = addDormant<game::RotationScript>(world, "Script", [](engine::GameObject& o, game::RotationScript& r) {
            o.addComponent<engine::SphereCollider>();
            o.addComponent<engine::Rigidbody>().isKinematic = true;
            r.random = true;
            r.speedMin = {10.0f, 20.0f, 30.0f};
            r.speed = {40.0f, 50.0f, 60.0f};
        });
        auto& force = addDormant<game::RotationForce>(world, "Force", [i](engine::GameObject& o, game::RotationForce& r) {
            // Each body gets a place of its own, i = 2 at x = 6 for example, and gravity is off,
            // so the spin seen comes from the component and not from bodies meeting.
            o.transform().setPosition({3.0f * static_cast<float>(i), 10.0f, 0.0f});
            o.addComponent<engine::SphereCollider>();
            o.addComponent<engine::Rigidbody>().useGravity = false;
            r.random = true;
            r.speedMin = {1.0f, 1.0f, 1.0f};
            r.speed = {2.0f, 2.0f, 2.0f};
        });
        world.physicsSteps(1);
        // The drawn value replaces the upper limit in the speed field itself, so it is read back
        // from there. Its size lies between speedMin and the old speed on each axis, and one sign
        // serves all three.
        const glm::vec3 s = script.speed;
        EXPECT_TRUE((s.x > 0 && s.y > 0 && s.z > 0) || (s.x < 0 && s.y < 0 && s.z < 0)) << s.x << " " << s.y << " " << s.z;
        EXPECT_GE(std::abs(s.x), 10.0f);
        EXPECT_LE(std::abs(s.z), 60.0f);
        const glm::vec3 f = force.speed;
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(std::abs(f[axis]), 1.0f);
            EXPECT_LE(std::abs(f[axis]), 2.0f);
        }
        // Two comparisons cover three axes: if x and z differ in sign, y must differ from one of
        // them. For signs +, +, - the first comparison is false and the second true.
        mixedForce = mixedForce || (f.x > 0) != (f.y > 0) || (f.y > 0) != (f.z > 0);
        // The first kick comes at once.
        EXPECT_GT(glm::length(force.rb->angularVelocity()), 0.0f);
    }
    EXPECT_TRUE(mixedForce);
}

}  // namespace
