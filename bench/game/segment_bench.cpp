// The cost of one build step of each segment generator on the real segment templates: the mean
// and the 99th percentile over whole builds, each step with its physics step (the clones' first
// sync) included.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/platform/preference_store.h"
#include "engine/render/render_setup.h"
#include "game/core/game_manager.h"
#include "game/course/game_platform.h"
#include "game/register.h"

namespace {

// Builds the segment over and over in one engine, timing each step of the generator's routine by
// its own clock readings; the first build is left out of the figures.
void BM_SegmentBuildStep(benchmark::State& state, const std::string& templateName) {
    game::registerAll();
    const std::filesystem::path data = std::filesystem::temp_directory_path() / ("tumbleway-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(data);
    {
        // The inner block ends the engine before its data folder is removed.
        engine::Engine engine(engine::Content::fromSearchPath(TUMBLEWAY_CONTENT_DIRS));
        engine.setService(std::make_shared<engine::PreferenceStore>(data));
        engine.setService(std::make_shared<engine::Input>());
        engine::attachRenderer(engine, nullptr);
        engine.scene().createObject("GameManager").addComponent<game::GameManager>().gameDifficulty = 0.4f;
        const engine::GameObject& segmentTemplate = engine.templates().get(templateName);
        std::vector<double> stepUs;
        // Builds one segment under a root of its own and takes both away again, so each build
        // starts without the last one's clones.
        auto buildOne = [&](bool timed) {
            engine::GameObject& root = engine.scene().createObject("Content");
            engine::GameObject& segment = engine.instantiate(segmentTemplate, &root.transform());
            engine::Routine build = segment.getComponent<game::GamePlatform>()->generate();
            for (bool more = true; more;) {
                const auto started = std::chrono::steady_clock::now();
                // `step` tells whether more is to come; the loop body runs at least once, so the
                // step that ends the routine is timed too and `stepUs` is not empty after a timed
                // build.
                more = build.step();
                engine.runPhysicsStep();
                const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started).count();
                if (timed) stepUs.push_back(us);
            }
            // Outside the step times, though within the iteration time the library reports.
            root.destroy();
            engine.scene().flushRemovals();
        };
        buildOne(false);  // loads the piece templates
        for (auto _ : state) buildOne(true);
        std::sort(stepUs.begin(), stepUs.end());
        double total = 0.0;
        for (double us : stepUs) total += us;
        // 40 builds of 25 steps, say, give 1000 times: 25 steps per build, and a 99th percentile
        // read from entry 990.
        state.counters["steps_per_build"] = static_cast<double>(stepUs.size()) / static_cast<double>(state.iterations());
        state.counters["step_us_mean"] = total / static_cast<double>(stepUs.size());
        state.counters["step_us_p99"] = stepUs[stepUs.size() * 99 / 100];
    }
    std::error_code ignored;
    // With an error code, a folder that cannot be removed does not throw.
    std::filesystem::remove_all(data, ignored);
}

// A fixed count keeps the library from searching for one, which would repeat the whole set-up.
BENCHMARK_CAPTURE(BM_SegmentBuildStep, grid, std::string("Segments/GridMeadow"))->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SegmentBuildStep, pipes, std::string("Segments/PipesWide"))->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SegmentBuildStep, rails, std::string("Segments/RailsLong"))->Iterations(40)->Unit(benchmark::kMillisecond);

}  // namespace
