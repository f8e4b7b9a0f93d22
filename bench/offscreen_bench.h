#pragma once
// What the rendering benchmarks share: a hidden offscreen window to draw into, and CPU clocks.
#include <time.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/platform/window.h"

namespace bench {

// A hidden offscreen window of that size; nullptr (and the benchmark skipped) when none opens.
inline std::shared_ptr<engine::Window> openOffscreenWindow(benchmark::State& state, int width, int height) {
    engine::WindowOptions options;
    options.width = width;
    options.height = height;
    options.offscreen = true;
    options.hidden = true;
    std::string error;
    std::shared_ptr<engine::Window> window = engine::Window::create(options, &error);
    if (!window) state.SkipWithError(error.c_str());
    return window;
}

// Milliseconds of CPU time of `clock` (CLOCK_THREAD_CPUTIME_ID, CLOCK_PROCESS_CPUTIME_ID).
inline double cpuMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

}  // namespace bench
