/*
 * Checks the engine-wide run state: its plain values last as long as the engine, while its places
 * for main components follow whoever holds them. The first two tests load real scenes to show what
 * survives a change and what a second engine starts with. The last claims and releases a place by
 * hand to show who may empty it.
 */
#include <gtest/gtest.h>

#include "core_world.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "game/core/game_manager.h"
#include "game/core/run_conductor.h"
#include "game/core/run_state.h"
#include "game/run/scene_manager.h"

namespace {

using game::RunState;

// Has no behaviour of its own, so a place for it changes only when the test says so.
struct Claimant : engine::Behaviour {};

TEST(RunState, KeepsItsValuesAndKeptManagersAcrossSceneChanges) {
    coretest::World world;
    world.loadMeadow();
    RunState& run = RunState::of(*world.engine);
    game::GameManager* game = run.main<game::GameManager>().get();
    game::SceneManager* meadow = run.main<game::SceneManager>().get();
    ASSERT_TRUE(game && meadow);
    // The cast gives the SceneManager's address as a RunConductor, the type conductor() is
    // compared in.
    EXPECT_EQ(run.conductor(), static_cast<game::RunConductor*>(meadow));
    run.columnsStarted = true;
    run.gameOversSinceAd = 3;

    world.engine->loadSceneNow("MainMenu");
    // A frame is run after each load so that the change of scene is complete before the state is
    // read.
    world.engine->runFrame(1.0 / 60.0);
    // The very same object, so references taken before the change stay good.
    EXPECT_EQ(&RunState::of(*world.engine), &run);
    EXPECT_EQ(run.conductor(), nullptr) << "the menu plays no run";
    EXPECT_FALSE(run.main<game::SceneManager>());
    EXPECT_EQ(run.main<game::GameManager>().get(), game) << "kept across scenes";

    world.engine->loadSceneNow("Desert");
    world.engine->runFrame(1.0 / 60.0);
    game::SceneManager* desert = run.main<game::SceneManager>().get();
    ASSERT_NE(desert, nullptr);
    EXPECT_EQ(run.conductor(), static_cast<game::RunConductor*>(desert));
    EXPECT_TRUE(run.columnsStarted);
    EXPECT_EQ(run.gameOversSinceAd, 3);
}

TEST(RunState, ANewEngineStartsFromAFreshState) {
    coretest::World first;
    first.loadMeadow();
    RunState::of(*first.engine).columnsStarted = true;
    RunState::of(*first.engine).lastAdTime = 12.0f;
    coretest::World second;
    const RunState& fresh = RunState::of(*second.engine);
    EXPECT_FALSE(fresh.columnsStarted);
    // -1 is the starting value, distinct from the 12 set in the first engine.
    EXPECT_EQ(fresh.lastAdTime, -1.0f);
    EXPECT_FALSE(fresh.main<game::GameManager>());
    EXPECT_EQ(fresh.conductor(), nullptr);
}

TEST(RunState, APlaceIsGivenUpByItsHolderOnlyAndEmptiesWithItsObject) {
    coretest::World world;
    engine::Scene& scene = world.engine->scene();
    Claimant& a = scene.createObject("A").addComponent<Claimant>();
    Claimant& b = scene.createObject("B").addComponent<Claimant>();
    RunState& run = RunState::of(*world.engine);
    EXPECT_FALSE(run.main<Claimant>());
    run.setMain(a);
    run.setMain(b);
    EXPECT_EQ(run.main<Claimant>().get(), &b) << "the newest claim holds";
    // Releasing compares the caller with the holder; without that, a leaving object could empty a
    // place its successor has already taken.
    run.releaseMain(a);
    EXPECT_EQ(run.main<Claimant>().get(), &b) << "a former holder cannot give it up";
    run.releaseMain(b);
    EXPECT_FALSE(run.main<Claimant>());
    run.setMain(a);
    a.gameObject().destroy();
    // The object is gone only after a frame has run; the place then empties without a release.
    world.engine->runFrame(1.0 / 60.0);
    EXPECT_FALSE(run.main<Claimant>()) << "removed with its object";
}

}  // namespace
