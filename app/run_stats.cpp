#include "app/run_stats.h"

#include <sys/resource.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/core/allocation_counter.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/render_context.h"
#include "game/core/run_state.h"
#include "game/player/player.h"

namespace app {
namespace {

// Loading the first scene and the first segments allocate by design; the steady state starts
// after them.
constexpr std::size_t kWarmUpSteps = 250;
constexpr std::size_t kWarmUpFrames = 300;

// The mean per step or frame after the warm-up, and the largest count, for --stats.
void addAllocationFigures(nlohmann::json& out, const char* name, const std::vector<std::uint32_t>& counts,
                          std::size_t warmUp) {
    if (counts.size() <= warmUp) return;
    std::uint64_t total = 0;
    std::uint32_t largest = 0;
    for (std::size_t i = warmUp; i < counts.size(); ++i) {
        total += counts[i];
        largest = std::max(largest, counts[i]);
    }
    const double mean = static_cast<double>(total) / static_cast<double>(counts.size() - warmUp);
    out[std::string(name)] = std::round(mean * 100.0) / 100.0;
    out[std::string(name) + "_max"] = largest;
}

// The steps that built something, those out of play (a run ending, its menu) and the others,
// apart: the mean and largest count of each, and the allocations of the building steps per
// segment built. A step that builds counts as building wherever it falls.
void addBuildSplit(nlohmann::json& out, const std::vector<std::uint32_t>& counts, const std::vector<std::uint8_t>& built,
                   const std::vector<std::uint8_t>& outOfPlay, std::size_t warmUp) {
    constexpr int kKinds = 3;
    std::uint64_t total[kKinds] = {}, steps[kKinds] = {};
    std::uint32_t largest[kKinds] = {};
    for (std::size_t i = warmUp; i < counts.size() && i < built.size() && i < outOfPlay.size(); ++i) {
        const int kind = built[i] ? 1 : outOfPlay[i] ? 2 : 0;
        total[kind] += counts[i];
        ++steps[kind];
        largest[kind] = std::max(largest[kind], counts[i]);
    }
    const char* names[kKinds] = {"allocs_per_idle_step", "allocs_per_build_step", "allocs_per_out_of_play_step"};
    for (int kind = 0; kind < kKinds; ++kind) {
        if (steps[kind] == 0) continue;
        out[names[kind]] = std::round(static_cast<double>(total[kind]) / static_cast<double>(steps[kind]) * 100.0) / 100.0;
        out[std::string(names[kind]) + "_max"] = largest[kind];
    }
    out["build_allocs_total"] = total[1];
}

}  // namespace

void RunStats::sampleFrame(const engine::Engine& engine) {
    objectsAliveMax_ = std::max(objectsAliveMax_, engine.objectsAlive());
    if (!heapSampled_ && engine.time().frameCount() >= static_cast<std::int64_t>(kWarmUpFrames)) {
        heapSampled_ = true;
        heapAfterWarmUpMb_ = heapInUseMegabytes();
        objectsAfterWarmUp_ = engine.objectsAlive();
    }
    if (auto* render = engine.service<engine::RenderContext>()) {
        drawCalls_ += static_cast<std::uint64_t>(render->device().stats().drawCalls);
        triangles_ += static_cast<std::uint64_t>(render->device().stats().triangles);
    }
}

double RunStats::percentile(std::vector<float> values, double fraction) {
    if (values.empty()) return 0.0;
    const auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(values.size()))) - 1;
    const auto index = std::min(values.size() - 1, static_cast<std::size_t>(std::max<double>(0.0, static_cast<double>(rank))));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(index), values.end());
    return values[index];
}

long RunStats::peakResidentKilobytes() {
    // The kernel's high-water mark of this process image. ru_maxrss would carry the peak of
    // the process that started us across exec.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;  // kilobytes on Linux
}

double RunStats::heapInUseMegabytes() {
#if defined(__GLIBC__)
    const struct mallinfo2 heap = mallinfo2();
    return std::round(static_cast<double>(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0) * 10.0) / 10.0;
#else
    return -1.0;  // no such count from this C library
#endif
}

nlohmann::json RunStats::report(const engine::Engine& engine, const nlohmann::json& gameFigures) const {
    const auto& steps = engine.stepTimes();
    const double maxStep = steps.empty() ? 0.0 : *std::max_element(steps.begin(), steps.end());
    auto micros = [](double seconds) { return std::round(seconds * 1e7) / 10.0; };
    nlohmann::json out = {
        {"steps", engine.time().physicsStepCount()},
        {"frames", engine.time().frameCount()},
        {"game_seconds", std::round(engine.time().time() * 1000.0) / 1000.0},
        {"objects_alive_max", std::max(objectsAliveMax_, engine.objectsAlive())},
        {"objects_alive_final", engine.objectsAlive()},
        {"step_us_p50", micros(percentile(steps, 0.50))},
        {"step_us_p99", micros(percentile(steps, 0.99))},
        {"step_us_max", micros(maxStep)},
        {"rss_peak_kb", peakResidentKilobytes()},
    };
    // The heap after the warm-up beside the heap at the end: flat over a long run, or growing.
    if (heapAfterWarmUpMb_ >= 0.0) {
        out["heap_mb_after_warm_up"] = heapAfterWarmUpMb_;
        out["objects_alive_after_warm_up"] = objectsAfterWarmUp_;
    }
    if (const double heap = heapInUseMegabytes(); heap >= 0.0) out["heap_mb_end"] = heap;
    // Where the program ended, and the ball of the selected skin when a run was on.
    out["scene"] = engine.scene().name();
    const game::RunState* run = game::RunState::find(engine);
    const game::Player* ball = run ? run->main<game::Player>().get() : nullptr;
    out["ball"] = ball ? nlohmann::json(ball->gameObject().name()) : nlohmann::json();
    if (!frameTimes_.empty()) {
        auto millis = [](double seconds) { return std::round(seconds * 1e5) / 100.0; };
        out["frame_ms_p50"] = millis(percentile(frameTimes_, 0.50));
        out["frame_ms_p99"] = millis(percentile(frameTimes_, 0.99));
        out["frame_ms_max"] = millis(*std::max_element(frameTimes_.begin(), frameTimes_.end()));
        // Two missed vertical blanks at 60 Hz: the stutter a player sees.
        out["frames_over_33ms"] = std::count_if(frameTimes_.begin(), frameTimes_.end(), [](float s) { return s > 0.0334f; });
        // Frames shown over the seconds they took: what a player counts, slow frames included.
        double shownSeconds = 0.0;
        for (float s : frameTimes_) shownSeconds += s;
        if (shownSeconds > 0.0) out["fps"] = std::round(static_cast<double>(frameTimes_.size()) / shownSeconds * 10.0) / 10.0;
    }
    if (auto* render = engine.service<engine::RenderContext>(); render && !render->device().isNull()) {
        const double frames = static_cast<double>(std::max<std::int64_t>(1, engine.time().frameCount()));
        out["draws_per_frame"] = std::round(static_cast<double>(drawCalls_) / frames * 10.0) / 10.0;
        out["triangles_per_frame"] = std::round(static_cast<double>(triangles_) / frames);
        out["programs"] = render->device().programStates();
        // CPU time per frame of the main thread (the driver's serial vertex and binning work
        // runs there) and of the whole process (its rasteriser threads too), loading included.
        auto cpuMillis = [frames](clockid_t clock) {
            timespec t{};
            clock_gettime(clock, &t);
            return std::round((static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6) / frames * 100.0) / 100.0;
        };
        out["main_cpu_ms_per_frame"] = cpuMillis(CLOCK_THREAD_CPUTIME_ID);
        out["cpu_ms_per_frame"] = cpuMillis(CLOCK_PROCESS_CPUTIME_ID);
    }
    if (engine::allocations::counting()) {
        addAllocationFigures(out, "allocs_per_step", engine.stepAllocations(), kWarmUpSteps);
        addBuildSplit(out, engine.stepAllocations(), engine.stepBuilt(), engine.stepOutOfPlay(), kWarmUpSteps);
        addAllocationFigures(out, "allocs_per_frame", frameAllocations_, kWarmUpFrames);
    }
    if (gameFigures.is_object())
        for (auto it = gameFigures.begin(); it != gameFigures.end(); ++it) out[it.key()] = it.value();
    if (out.contains("build_allocs_total")) {
        const long long segments = out.value("segments_built", 0LL);
        if (segments > 0) out["allocs_per_segment"] = std::round(out["build_allocs_total"].get<double>() / static_cast<double>(segments));
        out.erase("build_allocs_total");
    }
    return out;
}

}  // namespace app
