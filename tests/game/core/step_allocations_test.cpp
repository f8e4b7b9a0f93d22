// The physics step of the real game allocates nothing once the course ahead is built: no
// per-step lists, strings or contact buffers are made and thrown away.
#include <gtest/gtest.h>

#include <numeric>

#include "core_world.h"
#include "engine/core/allocation_counter.h"
#include "engine/platform/clock.h"
#include "game/core/seeded_run.h"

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

}  // namespace
