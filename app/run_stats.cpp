#include "app/run_stats.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/core/allocation_counter.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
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

}  // namespace

void RunStats::sampleFrame(const engine::Engine& engine) {
    objectsAliveMax_ = std::max(objectsAliveMax_, engine.objectsAlive());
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
    }
    if (engine::allocations::counting()) {
        addAllocationFigures(out, "allocs_per_step", engine.stepAllocations(), kWarmUpSteps);
        addAllocationFigures(out, "allocs_per_frame", frameAllocations_, kWarmUpFrames);
    }
    if (gameFigures.is_object())
        for (auto it = gameFigures.begin(); it != gameFigures.end(); ++it) out[it.key()] = it.value();
    return out;
}

}  // namespace app
