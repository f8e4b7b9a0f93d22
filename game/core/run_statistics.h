#pragma once
// RunStatistics: the game's figures for the --stats line (runs, scores, gems, segments by type
// and by template, where the ball fell and how long it spent on each segment), written into the
// engine's StatsReport service when the launch asked for one, and one record per finished run
// for the run log (--stats-file).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Component;
class Engine;
}

namespace game {


class RunStatistics {
public:
    // Puts every figure in the report (at zero) so that a launch without a finished run reports too.
    static void begin(engine::Engine& engine);
    // A segment was placed; its stretch of course starts at course z `fromZ` (the previous exit,
    // so the gap before it counts as its own).
    static void segmentPlaced(engine::Engine& engine, const engine::Component& segment, float fromZ);
    // A segment's build routine finished; `generatorClass` is its component's registered name.
    static void segmentBuilt(engine::Engine& engine, std::string_view generatorClass);
    // One physics step of play went by with the ball at course z `ballZ`, `touching` the course or not.
    static void ballStepped(engine::Engine& engine, float ballZ, bool touching);
    // The ball fell below the death height at this game difficulty.
    static void ballFell(engine::Engine& engine, float difficulty);
    // One more of the game-over moments counted in the report: "game_overs", "game_over_panels"
    // (the panel opened), "ad_cards_shown", "ad_cards_closed" (by the autopilot).
    static void counted(engine::Engine& engine, const char* figure);
    // A run's gems were banked: counts the run, its score and its gems.
    static void runEnded(engine::Engine& engine, float score, int gems);

    // Scores of the runs so far, in order (kept per engine).
    const std::vector<float>& scores() const { return scores_; }

private:
    // A placed segment's stretch of the course.
    struct Stretch {
        float fromZ = 0.0f;
        std::string segment;    // the template's name
        std::string generator;  // the segment component's registered name
        double seconds = 0.0;   // the ball's time on it, not yet in the report
    };
    struct Fall {
        std::string segment;
        std::string generator;
        float difficulty = 0.0f;
    };

    static RunStatistics& of(engine::Engine& engine);
    void publish(engine::Engine& engine) const;
    Stretch* stretchAt(float z);
    void flushSeconds(engine::Engine& engine);

    std::vector<float> scores_;
    long long gemsTotal_ = 0;
    std::vector<Stretch> stretches_;  // of the run in play, in course order
    float lastGroundZ_ = 0.0f;        // course z where the ball last touched something
    std::optional<Fall> fall_;        // of the run in play, until its gems are banked
    int segmentsThisRun_ = 0;
    long long stepsThisRun_ = 0;
};

}  // namespace game
