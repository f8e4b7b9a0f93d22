#pragma once
// RunStatistics: the game's figures for the --stats line (runs, scores, gems, segments by type),
// written into the engine's StatsReport service when the launch asked for one.
#include <string_view>
#include <vector>

namespace engine {
class Engine;
}

namespace game {

class RunStatistics {
public:
    // Puts every figure in the report (at zero) so that a launch without a finished run reports too.
    static void begin(engine::Engine& engine);
    // A segment's build routine finished; `generatorClass` is its component's registered name.
    static void segmentBuilt(engine::Engine& engine, std::string_view generatorClass);
    // A run's gems were banked: counts the run, its score and its gems.
    static void runEnded(engine::Engine& engine, float score, int gems);

    // Scores of the runs so far, in order (kept per engine).
    const std::vector<float>& scores() const { return scores_; }

private:
    static RunStatistics& of(engine::Engine& engine);
    void publish(engine::Engine& engine) const;

    std::vector<float> scores_;
    long long gemsTotal_ = 0;
};

}  // namespace game
