/*
 * Drives the engine frame by frame with chosen elapsed times and checks when behaviours get their
 * hooks, when removed objects go, and how time and searches behave. Recorders write "object.hook"
 * entries into one shared log, which is cleared between phases so that a comparison covers only
 * what came since. Objects to be removed are watched through Refs, as a plain reference would
 * dangle after the frame that removes them. A frame of 0.0 seconds carries out removals without a
 * physics step.
 */
#include <gtest/gtest.h>

#include "core_fixture.h"

using fixture::log;
using fixture::Recorder;

namespace {

using Lifecycle = fixture::CoreTest;

TEST_F(Lifecycle, CreationStartStepAndFrameComeInOrder) {
    auto& a = engine.scene().createObject("a");
    a.addComponent<Recorder>();
    auto& b = engine.scene().createObject("b");
    b.addComponent<Recorder>();
    // Create and enable run inside addComponent, before any frame, hence object by object.
    EXPECT_EQ(log(), (std::vector<std::string>{"a.create", "a.enable", "b.create", "b.enable"}));
    log().clear();

    engine.runFrame(0.02);  // exactly one physics step
    // Within a frame the hooks go phase by phase: both starts come before either step.
    EXPECT_EQ(log(), (std::vector<std::string>{"a.start", "b.start", "a.step", "b.step", "a.frame", "b.frame"}));
}

TEST_F(Lifecycle, InactiveObjectsGetNoHooksUntilActivated) {
    auto& parent = engine.scene().createObject("parent");
    // Deactivated before the child gets its recorder, so that even create is held back.
    parent.setActive(false);
    auto& child = engine.scene().createObject("child", &parent);
    child.addComponent<Recorder>();
    // Long enough for two physics steps, so the empty log is not for want of one.
    engine.runFrame(0.05);
    EXPECT_TRUE(log().empty());
    EXPECT_FALSE(child.activeInHierarchy());

    parent.setActive(true);
    // Activation itself runs create and enable; start waits for the next frame.
    EXPECT_EQ(log(), (std::vector<std::string>{"child.create", "child.enable"}));
    log().clear();
    engine.runFrame(0.02);
    EXPECT_EQ(log(), (std::vector<std::string>{"child.start", "child.step", "child.frame"}));

    log().clear();
    parent.setActive(false);
    engine.runFrame(0.02);
    EXPECT_EQ(log(), (std::vector<std::string>{"child.disable"}));
}

TEST_F(Lifecycle, DisabledBehaviourIsCreatedButNotStarted) {
    auto& o = engine.scene().createObject("o");
    auto& r = o.addComponent<Recorder>();
    r.setEnabled(false);
    // Drops the hooks that adding and disabling have already logged.
    log().clear();
    engine.runFrame(0.02);
    EXPECT_TRUE(log().empty());
    r.setEnabled(true);
    engine.runFrame(0.02);
    EXPECT_EQ(log(), (std::vector<std::string>{"o.enable", "o.start", "o.step", "o.frame"}));
}

TEST_F(Lifecycle, RemovalTakesEffectAtTheEndOfTheFrame) {
    auto& o = engine.scene().createObject("o");
    engine.scene().createObject("child", &o).addComponent<Recorder>();
    engine::Ref<engine::GameObject> ref = &o;
    engine::Ref<Recorder> childRecorder = o.getComponentInChildren<Recorder>();
    // Gets start out of the way, so the log below holds only the removal frame.
    engine.runFrame(0.0);
    log().clear();

    o.destroy();
    EXPECT_TRUE(ref);  // still there for the rest of the frame
    EXPECT_TRUE(log().empty());
    engine.runFrame(0.0);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRecorder);
    // It still had its frame: removal comes after the frame's hooks.
    EXPECT_EQ(log(), (std::vector<std::string>{"child.frame", "child.disable", "child.destroy"}));
    EXPECT_EQ(engine.scene().objectCount(), 0u);
}

// A behaviour that removes another object from its own removal hook.
struct ChainRemover : engine::Behaviour {
    // A Ref tests false once its object is gone, so the hook cannot call into a removed one.
    engine::Ref<engine::GameObject> next;
    void onDestroy() override {
        if (next) next->destroy();
    }
};

TEST_F(Lifecycle, RemovalHooksMayRemoveMoreInTheSameFrame) {
    auto& first = engine.scene().createObject("first");
    auto& second = engine.scene().createObject("second");
    first.addComponent<ChainRemover>().next = &second;
    engine::Ref<engine::GameObject> secondRef = &second;
    first.destroy();
    // The second object is marked only while the first is being removed, and this one frame must
    // still clear both.
    engine.runFrame(0.0);
    EXPECT_FALSE(secondRef);
}

TEST_F(Lifecycle, ComponentRemovalLeavesTheObject) {
    auto& o = engine.scene().createObject("o");
    auto& r = o.addComponent<Recorder>();
    engine::Ref<Recorder> ref = &r;
    r.destroy();
    // The lookup stops finding the component at once, without waiting for a frame.
    EXPECT_EQ(o.getComponent<Recorder>(), nullptr);
    engine.runFrame(0.0);
    EXPECT_FALSE(ref);
    EXPECT_EQ(&o.transform().gameObject(), &o);
}

TEST_F(Lifecycle, StaleRefsStayStaleWhenTheirSlotIsReused) {
    auto& first = engine.scene().createObject("first");
    auto& second = engine.scene().createObject("second");
    engine::Ref<engine::GameObject> firstRef = &first;
    engine::Ref<engine::GameObject> secondRef = &second;
    // Taken while the object lives, to recognise its slot index later.
    const engine::ObjectId firstId = firstRef.id();
    first.destroy();
    second.destroy();
    engine.runFrame(0.0);
    ASSERT_FALSE(firstRef);
    ASSERT_FALSE(secondRef);
    // Two removed objects are not the same object, and neither is "no object".
    EXPECT_FALSE(firstRef == secondRef);
    EXPECT_FALSE(firstRef == engine::Ref<engine::GameObject>());
    // Equality goes by identity, not by what the refs resolve to, since stale refs all resolve to
    // nothing.
    EXPECT_TRUE(firstRef == engine::Ref<engine::GameObject>(firstRef));

    // New objects take the freed slots; the old refs must not wake up as them.
    std::vector<engine::Ref<engine::GameObject>> fresh;
    bool reused = false;
    // Four new objects for two freed slots, so that the order in which slots are handed out
    // matters less.
    for (int i = 0; i < 4; ++i) {
        fresh.emplace_back(&engine.scene().createObject("fresh"));
        reused = reused || fresh.back().id().index == firstId.index;
    }
    // Without a reused slot the checks below would prove nothing.
    ASSERT_TRUE(reused);
    EXPECT_FALSE(firstRef);
    EXPECT_FALSE(secondRef);
    for (const auto& ref : fresh) {
        EXPECT_TRUE(ref);
        EXPECT_FALSE(ref == firstRef);
        EXPECT_FALSE(ref == secondRef);
    }
}

TEST_F(Lifecycle, PhysicsStepsFollowScaledTimeCappedPerFrame) {
    auto& o = engine.scene().createObject("o");
    o.addComponent<Recorder>();
    engine.runFrame(0.1);
    EXPECT_EQ(engine.time().physicsStepCount(), 5);
    engine.runFrame(5.0);  // at most a third of a second of game time in one frame
    // A third of a second holds 16 whole steps of 0.02 s (16.67); uncapped, 5 s would give 250.
    EXPECT_EQ(engine.time().physicsStepCount(), 5 + 16);
    engine.time().setTimeScale(0.0f);
    engine.runFrame(1.0);
    EXPECT_EQ(engine.time().physicsStepCount(), 21);
    EXPECT_EQ(engine.time().frameCount(), 3);
    // Neither the cap nor the zero scale touches this clock: 0.1 + 5.0 + 1.0 = 6.1.
    EXPECT_NEAR(engine.time().unscaledTime(), 6.1, 1e-9);
}

TEST_F(Lifecycle, FindsObjectsByNameAndPath) {
    auto& hud = engine.scene().createObject("HUD");
    auto& score = engine.scene().createObject("Score", &hud);
    engine.scene().createObject("Label", &score);
    EXPECT_EQ(engine.find("HUD/Score/Label"), hud.find("Score/Label"));
    // A bare name is found below the top level too; Score is a child of HUD.
    EXPECT_EQ(engine.find("Score"), &score);
    EXPECT_EQ(engine.find("HUD/Nope"), nullptr);
    score.setActive(false);
    EXPECT_EQ(engine.find("Score"), nullptr);  // searches see active objects only
    EXPECT_NE(hud.find("Score"), nullptr);     // child paths see every child
}

}  // namespace
