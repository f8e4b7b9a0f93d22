// The physics step of the real game allocates nothing once the course ahead is built: no
// per-step lists, strings or contact buffers are made and thrown away.
#include <gtest/gtest.h>

#include <numeric>

#include "core_world.h"
#include "engine/core/allocation_counter.h"
#include "engine/core/game_object.h"
#include "engine/core/template_store.h"
#include "engine/platform/clock.h"
#include "game/core/seeded_run.h"
#include "game/run/autopilot.h"

namespace {

TEST(StepAllocations, SteadyStepsOfEveryGameSceneAllocateNothing) {
    coretest::World world;
    const auto& scenes = world.engine->project().scenes;
    ASSERT_GT(scenes.size(), 1u);
    // One seeded course, the same on every run of the test; the clock goes back before the engine goes.
    struct SystemClockAfter {
        ~SystemClockAfter() { engine::Clock::application().useSystemTime(); }
    } systemClockAfter;
    game::scriptRunFromSeed(*world.engine, 1u);
    for (std::size_t i = 1; i < scenes.size(); ++i) {  // scene 0 is the menu
        world.engine->loadSceneNow(scenes[i]);
        world.engine->recordStepTimes(true);
        engine::allocations::setCounting(true);
        // Ten seconds for the segments ahead to be built and the ball to settle.
        for (int frame = 0; frame < 600; ++frame) world.engine->runFrame(1.0 / 60.0);
        const std::size_t settled = world.engine->stepAllocations().size();
        for (int frame = 0; frame < 300; ++frame) world.engine->runFrame(1.0 / 60.0);
        engine::allocations::setCounting(false);
        world.engine->recordStepTimes(false);
        const auto& counts = world.engine->stepAllocations();
        ASSERT_GT(counts.size(), settled + 200) << scenes[i];
        EXPECT_EQ(std::accumulate(counts.begin() + static_cast<std::ptrdiff_t>(settled), counts.end(), std::uint64_t{0}), 0u)
            << scenes[i] << ": allocations in " << counts.size() - settled << " steady steps";
        // The steps that built the course ahead are told apart; none is left once it stands.
        const auto& built = world.engine->stepBuilt();
        ASSERT_EQ(built.size(), counts.size()) << scenes[i];
        EXPECT_GT(std::accumulate(built.begin(), built.begin() + static_cast<std::ptrdiff_t>(settled), 0), 20) << scenes[i];
        EXPECT_EQ(std::accumulate(built.begin() + static_cast<std::ptrdiff_t>(settled), built.end(), 0), 0) << scenes[i];
    }
}

// The autopilot plays each game scene of the real content through its segments, mines, falls
// and retries (a retry loads the scene afresh): a step that builds nothing and is in play
// allocates nothing. A step that builds (a segment, a mine's blast) and a step out of play (a
// game over recording its run and opening its menu, the menu's steps) may.
TEST(StepAllocations, StepsOfTheAutopilotThatBuildNothingAllocateNothing) {
    coretest::World world;
    engine::Engine& engine = *world.engine;
    const auto& scenes = engine.project().scenes;
    ASSERT_GT(scenes.size(), 1u);
    struct SystemClockAfter {
        ~SystemClockAfter() { engine::Clock::application().useSystemTime(); }
    } systemClockAfter;
    game::scriptRunFromSeed(engine, 7u);
    std::size_t runsEnded = 0;
    for (std::size_t i = 1; i < scenes.size(); ++i) {  // scene 0 is the menu
        engine.loadSceneNow(scenes[i]);
        game::enableAutopilot(engine);
        for (int frame = 0; frame < 600; ++frame) engine.runFrame(1.0 / 60.0);  // the first segments stand
        const std::size_t first = engine.stepAllocations().size();  // the record goes on across scenes
        engine.recordStepTimes(true);
        engine::allocations::setCounting(true);
        for (int frame = 0; frame < 12000; ++frame) engine.runFrame(1.0 / 60.0);
        engine::allocations::setCounting(false);
        engine.recordStepTimes(false);
        const auto& counts = engine.stepAllocations();
        const auto& built = engine.stepBuilt();
        const auto& outOfPlay = engine.stepOutOfPlay();
        ASSERT_EQ(built.size(), counts.size()) << scenes[i];
        ASSERT_EQ(outOfPlay.size(), counts.size()) << scenes[i];
        std::size_t idle = 0, building = 0, ended = 0, allocating = 0, firstAllocating = 0;
        std::uint64_t made = 0;
        for (std::size_t step = first; step < counts.size(); ++step) {
            if (built[step]) {
                ++building;
            } else if (outOfPlay[step]) {
                ended += step == first || !outOfPlay[step - 1];
            } else {
                ++idle;
                if (counts[step] == 0) continue;
                if (allocating++ == 0) firstAllocating = step - first;
                made += counts[step];
            }
        }
        EXPECT_EQ(allocating, 0u) << scenes[i] << ": " << made << " allocations in " << allocating << " of " << idle
                                  << " steps that built nothing, the first " << firstAllocating << " steps in";
        // The stretch built segments and was mostly play that builds nothing.
        EXPECT_GT(building, 20u) << scenes[i];
        EXPECT_GT(idle, (counts.size() - first) / 2) << scenes[i];
        runsEnded += ended;
    }
    // Runs ended and were retried, on more than one background (this seed's: every one but Meadow).
    EXPECT_GE(runsEnded, 5u);
}

// A mine's blast grows every step, and its trigger is built again at each new size: that
// rebuild reuses the lists of the last one.
TEST(StepAllocations, AGrowingTriggerIsRebuiltWithoutAllocating) {
    coretest::World world;
    world.loadMeadow();
    for (int frame = 0; frame < 600; ++frame) world.engine->runFrame(1.0 / 60.0);  // the course ahead stands
    engine::GameObject& blast =
        world.engine->instantiate(world.engine->templates().get("Course/Explosion"), glm::vec3(0.0f, -50.0f, 0.0f),
                                  glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    world.steps(3);  // its first rebuilds size the lists
    const float sizeBefore = blast.transform().lossyScale().x;
    engine::allocations::setCounting(true);
    const std::uint64_t before = engine::allocations::countOnThisThread();
    world.steps(20);
    const std::uint64_t made = engine::allocations::countOnThisThread() - before;
    engine::allocations::setCounting(false);
    ASSERT_GT(blast.transform().lossyScale().x, sizeBefore * 1.05f) << "the blast did not grow";
    EXPECT_EQ(made, 0u) << "allocations in 20 steps of a growing blast";
}

}  // namespace
