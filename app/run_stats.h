#pragma once
// RunStats: the figures a run prints with --stats, as one JSON line.
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class Engine;
}

namespace app {

class RunStats {
public:
    // Samples what changes over the run (live objects, the frame's draws); call once per frame.
    void sampleFrame(const engine::Engine& engine);
    // The time from one shown frame to the next, seconds (windowed runs).
    void recordFrameTime(float seconds) { frameTimes_.push_back(seconds); }
    // Heap allocations the main thread made in one frame (while allocation counting is on).
    void recordFrameAllocations(std::uint64_t count) { frameAllocations_.push_back(static_cast<std::uint32_t>(count)); }
    // The engine's figures, the game's own (an object merged in), and the process's peak memory.
    nlohmann::json report(const engine::Engine& engine, const nlohmann::json& gameFigures) const;

    static double percentile(std::vector<float> values, double fraction);
    static long peakResidentKilobytes();
    // Megabytes the C heap holds for the program now (in use, not what it keeps free); -1 where
    // the C library does not tell.
    static double heapInUseMegabytes();

private:
    std::size_t objectsAliveMax_ = 0;
    std::uint64_t drawCalls_ = 0;
    std::uint64_t triangles_ = 0;
    bool heapSampled_ = false;
    double heapAfterWarmUpMb_ = -1.0;  // once the first scene and segments stand; -1: no count
    std::size_t objectsAfterWarmUp_ = 0;  // beside it: with a GL device the heap follows the course held
    std::vector<float> frameTimes_;
    std::vector<std::uint32_t> frameAllocations_;
};

}  // namespace app
