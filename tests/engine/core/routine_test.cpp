/*
 * Checks at which point of a frame a coroutine returns from each kind of wait, what ends it early,
 * and how it behaves when stepped by hand. With an engine, a behaviour starts the routine and
 * runFrame resumes it when its wait is over. Without one, each call to step moves the routine to
 * its next wait, whatever that wait asks for.
 */
#include <gtest/gtest.h>

#include "core_fixture.h"

namespace {

using Routines = fixture::CoreTest;

// Records, for each wait kind, when the routine came back.
struct Waiter : engine::Behaviour {
    std::vector<std::string> seen;
    // The wait is taken by value, so the suspended routine keeps its own copy. It also uses the
    // behaviour's members each time it resumes, so the Waiter must outlive it.
    engine::Routine run(engine::Wait wait, int times) {
        for (int i = 0; i < times; ++i) {
            co_await wait;
            seen.push_back("frame " + std::to_string(engine()->time().frameCount()) + " step " +
                           std::to_string(engine()->time().physicsStepCount()) + (engine()->time().inPhysicsStep() ? " in" : " out"));
        }
    }
};

TEST_F(Routines, EachWaitResumesAtItsPoint) {
    struct Case {
        engine::Wait wait;
        std::vector<std::string> expected;
    };
    // Each frame lasts 0.04 seconds and makes two steps of 0.02. A wait of 0.05 is therefore not
    // over at 0.04 but at 0.08, in frame 2. The second wait counts from there, falls due at 0.13
    // and ends at 0.16, in frame 4.
    const std::vector<Case> cases = {
        {engine::nextFrame(), {"frame 1 step 2 out", "frame 2 step 4 out"}},
        {engine::nextPhysicsStep(), {"frame 1 step 1 in", "frame 1 step 2 in"}},
        {engine::endOfPhysicsStep(), {"frame 1 step 1 in", "frame 1 step 2 in"}},
        {engine::gameSeconds(0.05), {"frame 2 step 4 out", "frame 4 step 8 out"}},
        {engine::realSeconds(0.05), {"frame 2 step 4 out", "frame 4 step 8 out"}},
    };
    for (const Case& c : cases) {
        // A new engine for each case lets the frame and step counters begin at zero.
        engine::Engine e(fixture::fixtureContent());
        auto& waiter = e.scene().createObject("w").addComponent<Waiter>();
        waiter.startRoutine(waiter.run(c.wait, 2));
        for (int frame = 0; frame < 4; ++frame) e.runFrame(0.04);
        EXPECT_EQ(waiter.seen, c.expected) << static_cast<int>(c.wait.kind);
    }
}

TEST_F(Routines, TimeScaleZeroFreezesGameTimeButNotRealTime) {
    auto& game = engine.scene().createObject("game").addComponent<Waiter>();
    auto& real = engine.scene().createObject("real").addComponent<Waiter>();
    game.startRoutine(game.run(engine::gameSeconds(0.1), 1));
    real.startRoutine(real.run(engine::realSeconds(0.1), 1));
    engine.time().setTimeScale(0.0f);
    // Ten frames make 0.5 real seconds, well past the 0.1 waited for, while game time stands
    // still.
    for (int frame = 0; frame < 10; ++frame) engine.runFrame(0.05);
    EXPECT_TRUE(game.seen.empty());
    EXPECT_EQ(real.seen.size(), 1u);
    EXPECT_EQ(engine.time().physicsStepCount(), 0);
    engine.time().setTimeScale(1.0f);
    // Two frames of 0.05 just make up the 0.1 seconds of game time.
    for (int frame = 0; frame < 2; ++frame) engine.runFrame(0.05);
    EXPECT_EQ(game.seen.size(), 1u);
}

TEST_F(Routines, RoutinesStopWithDeactivationRemovalOrByHand) {
    auto make = [&](const char* name) -> Waiter& { return engine.scene().createObject(name).addComponent<Waiter>(); };
    Waiter& deactivated = make("deactivated");
    Waiter& removed = make("removed");
    Waiter& stopped = make("stopped");
    Waiter& disabled = make("disabled");
    for (Waiter* w : {&deactivated, &removed, &stopped, &disabled}) w->startRoutine(w->run(engine::nextFrame(), 100));
    // This is the second routine on the same behaviour. stopAllRoutines has to end both before
    // either records anything.
    auto handle = stopped.startRoutine(stopped.run(engine::nextFrame(), 100));
    stopped.stopAllRoutines();
    engine.runFrame(0.0);
    deactivated.gameObject().setActive(false);
    removed.gameObject().destroy();
    disabled.setEnabled(false);  // a disabled behaviour's routines go on
    // The handle belongs to a routine that has already been stopped; stopping it again must do no
    // harm.
    stopped.stopRoutine(handle);
    for (int frame = 0; frame < 3; ++frame) engine.runFrame(0.0);
    EXPECT_EQ(deactivated.seen.size(), 1u);
    EXPECT_TRUE(stopped.seen.empty());
    // One frame before the changes and three after them.
    EXPECT_EQ(disabled.seen.size(), 4u);
    deactivated.gameObject().setActive(true);
    engine.runFrame(0.0);
    EXPECT_EQ(deactivated.seen.size(), 1u);  // reactivation does not bring it back
    // Of the five routines started, only the disabled behaviour's is left.
    EXPECT_EQ(engine.scene().routines().count(), 1u);
}

// The vector is held by reference across suspensions, so it must outlive the routine.
engine::Routine pieces(std::vector<int>& out, int from) {
    for (int i = from; i < from + 2; ++i) {
        out.push_back(i);
        co_await engine::gameSeconds(1000.0);  // hand stepping ignores what it waits for
    }
}

engine::Routine build(std::vector<int>& out) {
    out.push_back(0);
    co_await engine::nextPhysicsStep();
    // The inner routine's waits also suspend the outer one, so each of them uses up a call to
    // step.
    co_await pieces(out, 1);
    co_await engine::realSeconds(5.0);
    out.push_back(9);
}

TEST(HandStepping, OneStepPerCallWhateverTheWait) {
    std::vector<int> out;
    engine::Routine routine = build(out);
    EXPECT_TRUE(out.empty());  // nothing runs before the first step
    // Holds the output size after each step that reports more to come: 0 is written, then 1, then
    // 2, and the fourth step adds nothing because it ends pieces and stops at the wait for real
    // time.
    std::vector<std::size_t> sizes;
    while (routine.step()) sizes.push_back(out.size());
    // The nested routine's end and the wait after it share one step.
    EXPECT_EQ(sizes, (std::vector<std::size_t>{1, 2, 3, 3}));
    // The 9 comes from the fifth step, which finishes the routine and returns false, so its size
    // is not recorded above.
    EXPECT_EQ(out, (std::vector<int>{0, 1, 2, 9}));
    EXPECT_TRUE(routine.done());
    EXPECT_FALSE(routine.step());
}

engine::Routine failing() {
    co_await engine::nextFrame();
    throw std::runtime_error("broken step");
}

TEST(HandStepping, ExceptionsComeOutOfStep) {
    engine::Routine routine = failing();
    // The first step only reaches the wait; the throw comes in the second.
    EXPECT_TRUE(routine.step());
    EXPECT_THROW(routine.step(), std::runtime_error);
}

}  // namespace
