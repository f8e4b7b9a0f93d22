// A steady frame of the real game — physics steps, frame hooks, the cameras and the interface
// drawn on the null device — allocates (next to) nothing: buffers are kept from frame to frame
// and what did not change is not built again.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "core_world.h"
#include "engine/core/allocation_counter.h"
#include "engine/platform/clock.h"
#include "game/core/seeded_run.h"

namespace {

// The most heap allocations one steady frame may make.
constexpr std::uint64_t kFrameBudget = 20;

struct FrameCounts {
    std::vector<std::uint64_t> allocations;
    int staticMeshUploads = 0;
};

// Counts the allocations of each of `frames` frames, and the static meshes they uploaded.
FrameCounts countFrames(coretest::World& world, int frames) {
    FrameCounts counts;
    counts.allocations.reserve(static_cast<std::size_t>(frames));
    engine::allocations::setCounting(true);
    for (int frame = 0; frame < frames; ++frame) {
        const std::uint64_t before = engine::allocations::countOnThisThread();
        world.engine->runFrame(1.0 / 60.0);
        counts.allocations.push_back(engine::allocations::countOnThisThread() - before);
        counts.staticMeshUploads += world.render->device().stats().staticMeshUploads;
    }
    engine::allocations::setCounting(false);
    return counts;
}

TEST(FrameAllocations, SteadyFramesOfTheMenuAndOfEveryGameSceneStayWithinTheBudget) {
    coretest::World world;
    struct SystemClockAfter {
        ~SystemClockAfter() { engine::Clock::application().useSystemTime(); }
    } systemClockAfter;
    game::scriptRunFromSeed(*world.engine, 1u);
    for (const std::string& scene : world.engine->project().scenes) {
        world.engine->loadSceneNow(scene);
        // Ten seconds for the first segments to be built, the interface to settle and every
        // buffer to reach its size.
        for (int frame = 0; frame < 600; ++frame) world.engine->runFrame(1.0 / 60.0);
        const FrameCounts counts = countFrames(world, 300);
        const std::uint64_t total = std::accumulate(counts.allocations.begin(), counts.allocations.end(), std::uint64_t{0});
        const std::uint64_t largest = *std::max_element(counts.allocations.begin(), counts.allocations.end());
        EXPECT_LE(largest, kFrameBudget) << scene << ": the most allocations in one frame";
        EXPECT_LE(total, 30u) << scene << ": allocations in 300 steady frames";
        // Every static mesh in view went to the device once, in the first frames.
        EXPECT_EQ(counts.staticMeshUploads, 0) << scene << ": static meshes uploaded again in steady frames";
    }
}

}  // namespace
