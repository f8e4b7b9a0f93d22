// Frame cost of each background at the start of a run, 1280x720 offscreen: the real scene with
// its course, dressing and interface, the autopilot playing, every frame finished with glFinish
// before it is timed. The storm (birds, lightning) is compared with the meadow. Beside the wall
// time, the processor time of the whole process per frame (the rasteriser's threads included),
// which a busy machine disturbs less.
#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "bench/offscreen_bench.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/window.h"
#include "engine/render/render_context.h"
#include "engine/render/render_setup.h"
#include "game/register.h"
#include "game/run/autopilot.h"

namespace {

// The first 30 frames of a scene are run but not measured; the next 150 are.
constexpr int kWidth = 1280, kHeight = 720, kWarmUp = 30, kFrames = 150;

struct Figures {
    double wallP50 = 0.0;
    double cpuPerFrame = 0.0;
};

// Outlives a single benchmark, so that the storm's run can read what the meadow's left.
std::map<std::string, Figures>& figures() {
    static std::map<std::string, Figures> values;
    return values;
}

double processCpuMs() { return bench::cpuMs(CLOCK_PROCESS_CPUTIME_ID); }

// Builds a whole engine, loads the scene and plays 180 frames within one iteration, so the time
// the library itself reports includes set-up and warm-up; the counters hold the cost of a frame.
void BM_SceneFrame(benchmark::State& state, const std::string& scene) {
    game::registerAll();
    auto window = bench::openOffscreenWindow(state, kWidth, kHeight);
    if (!window) return;
    // Scene and process id in the name keep runs at the same time from sharing a preference store.
    const auto folder = std::filesystem::temp_directory_path() / ("tumbleway-bench-" + scene + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::vector<double> times;
    double cpu = 0.0;
    for (auto _ : state) {
        auto run = std::make_unique<engine::Engine>(engine::Content::fromSearchPath(TUMBLEWAY_CONTENT_DIRS));
        run->setService(std::make_shared<engine::PreferenceStore>(folder));
        run->setService(std::make_shared<engine::Input>());
        run->setService(std::shared_ptr<engine::AudioSystem>(engine::AudioSystem::create(false)));
        engine::RenderContext& context = engine::attachRenderer(*run, window.get());
        run->loadSceneNow(scene);
        game::enableAutopilot(*run);
        double cpuStart = 0.0;
        for (int frame = 0; frame < kWarmUp + kFrames; ++frame) {
            // Read after frames 0 to 29 and before frame 30, so the processor time spans just the
            // 150 frames whose wall time is kept.
            if (frame == kWarmUp) cpuStart = processCpuMs();
            const auto start = std::chrono::steady_clock::now();
            run->runFrame(1.0 / 60.0);
            context.device().finish();
            if (frame >= kWarmUp)
                times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        cpu += processCpuMs() - cpuStart;
        // Ends the engine after the processor time is taken, and before the folder holding its
        // store is removed.
        run.reset();
    }
    std::filesystem::remove_all(folder);
    std::sort(times.begin(), times.end());
    // With 150 sorted times these are the entries at 75 and, as 14850 / 100 rounds down, 148: the
    // second slowest frame.
    const double p50 = times[times.size() / 2];
    const double p99 = times[std::min(times.size() - 1, times.size() * 99 / 100)];
    // `cpu` adds up over iterations but is divided by the frames of one, which fits the single
    // iteration registered below.
    const double cpuPerFrame = cpu / kFrames;
    figures()[scene] = {p50, cpuPerFrame};
    state.counters["frame_ms_p50"] = p50;
    state.counters["frame_ms_p99"] = p99;
    state.counters["cpu_ms_per_frame"] = cpuPerFrame;
    std::printf("%s frame_ms_p50: %.2f frame_ms_p99: %.2f cpu_ms_per_frame: %.2f\n", scene.c_str(), p50, p99, cpuPerFrame);
    // Needs the meadow measured earlier in the same process; a run filtered to the storm alone
    // prints no ratio. `count` comes first because `[]` would add an entry of zeros.
    if (scene == "Storm" && figures().count("Meadow")) {
        const Figures& meadow = figures()["Meadow"];
        std::printf("storm_to_meadow: wall %.2f, cpu %.2f\n", p50 / meadow.wallP50, cpuPerFrame / meadow.cpuPerFrame);
    }
}

// The meadow is registered ahead of the storm, which is compared with it.
BENCHMARK_CAPTURE(BM_SceneFrame, Meadow, std::string("Meadow"))->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SceneFrame, Desert, std::string("Desert"))->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SceneFrame, Winter, std::string("Winter"))->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SceneFrame, Storm, std::string("Storm"))->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
