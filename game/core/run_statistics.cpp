/*
 * Gathers figures about runs in an engine service and copies them into the StatsReport when there
 * is one. Placed segments become stretches in order of their start z; each physics step adds its
 * time to the stretch under the ball, and that time reaches the report only when flushed, at a
 * fall, a run's end or a restarted course. A fall is kept until runEnded has logged it. The
 * per-run counters restart in both begin and runEnded, while scores and gems add up across runs.
 */
#include "game/core/run_statistics.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/stats_report.h"

namespace game {

namespace {

// Where a fall before the first segment happened.
constexpr const char* kStartPlatform = "StartPlatform";

// Rounds to the nearest multiple of `unit`: 12.347 with unit 0.01 becomes 1235 units, so 12.35.
double rounded(double v, double unit) { return std::round(v / unit) * unit; }

// Relies on the table being an object already, which publish sees to; a key not yet in it counts
// from 0, so its first call writes 1.
void countIn(engine::Json& figures, const char* table, const std::string& key) {
    auto& counts = figures[table];
    counts[key] = counts.value(key, 0LL) + 1;
}

}  // namespace

RunStatistics& RunStatistics::of(engine::Engine& engine) {
    if (auto* existing = engine.service<RunStatistics>()) return *existing;
    return engine.setService(std::make_shared<RunStatistics>());
}

void RunStatistics::begin(engine::Engine& engine) {
    RunStatistics& stats = of(engine);
    // A run counts from its own start: what was built behind the last one's game-over panel
    // belongs to neither.
    stats.fall_.reset();
    // A ball that falls without touching anything is looked up at z 0, which means the start
    // platform unless a stretch starts at or before 0.
    stats.lastGroundZ_ = 0.0f;
    stats.segmentsThisRun_ = 0;
    stats.stepsThisRun_ = 0;
    stats.publish(engine);
}

void RunStatistics::segmentPlaced(engine::Engine& engine, const engine::Component& segment, float fromZ) {
    if (!engine.service<engine::StatsReport>()) return;
    RunStatistics& stats = of(engine);
    // A cursor behind the last stretch means the course was cleared for a new run.
    if (!stats.stretches_.empty() && fromZ < stats.stretches_.back().fromZ) {
        // Unreported seconds live in the stretches, so they must be flushed before the clear. With
        // the last stretch at 120, a segment placed at 15 gets here. Clearing also keeps the list
        // sorted, which the binary search in stretchAt needs.
        stats.flushSeconds(engine);
        stats.stretches_.clear();
    }
    const engine::ComponentType* type = engine::ComponentRegistry::of(segment);
    stats.stretches_.push_back({fromZ, segment.gameObject().name(), type ? type->name : "GamePlatform", 0.0});
}

void RunStatistics::segmentBuilt(engine::Engine& engine, std::string_view generatorClass) {
    RunStatistics& stats = of(engine);
    // Counted even without a report, unlike the figures below.
    stats.segmentsThisRun_ += 1;
    auto* report = engine.service<engine::StatsReport>();
    if (!report) return;
    stats.publish(engine);
    auto& figures = report->figures;
    figures["segments_built"] = figures.value("segments_built", 0LL) + 1;
    countIn(figures, "segments_by_type", std::string(generatorClass.empty() ? std::string_view("GamePlatform") : generatorClass));
    // Takes the newest stretch as the one just built, so segmentPlaced has to come before
    // segmentBuilt for the same segment.
    if (!stats.stretches_.empty()) countIn(figures, "segments_by_template", stats.stretches_.back().segment);
}

// With stretches starting at 10, 40 and 90, z 40 gives the second and z 200 the last, which has no
// end; z 5 gives nullptr. The pointer holds only until stretches_ changes.
RunStatistics::Stretch* RunStatistics::stretchAt(float z) {
    // The last stretch that starts at or before z.
    auto after = std::upper_bound(stretches_.begin(), stretches_.end(), z,
                                  [](float at, const Stretch& stretch) { return at < stretch.fromZ; });
    return after == stretches_.begin() ? nullptr : &*(after - 1);
}

void RunStatistics::ballStepped(engine::Engine& engine, float ballZ, bool touching) {
    if (!engine.service<engine::StatsReport>()) return;
    RunStatistics& stats = of(engine);
    stats.stepsThisRun_ += 1;
    if (touching) stats.lastGroundZ_ = ballZ;
    if (Stretch* on = stats.stretchAt(ballZ)) on->seconds += engine.time().fixedDeltaTime();
}

// Moves the time into the report: each stretch is zeroed once added, so a second flush cannot
// count it twice. Stretches of the same template share one entry.
void RunStatistics::flushSeconds(engine::Engine& engine) {
    auto* report = engine.service<engine::StatsReport>();
    if (!report) return;
    auto& table = report->figures["seconds_by_segment"];
    for (Stretch& stretch : stretches_) {
        if (stretch.seconds <= 0.0) continue;
        table[stretch.segment] = rounded(table.value(stretch.segment, 0.0) + stretch.seconds, 0.01);
        stretch.seconds = 0.0;
    }
}

void RunStatistics::ballFell(engine::Engine& engine, float difficulty) {
    auto* report = engine.service<engine::StatsReport>();
    if (!report) return;
    RunStatistics& stats = of(engine);
    // Looks up the last contact, not the ball's present place: a ball that leaves the stretch at
    // 10 and drops past 40 is still charged to the one at 10.
    const Stretch* on = stats.stretchAt(stats.lastGroundZ_);
    Fall fall{on ? on->segment : kStartPlatform, on ? on->generator : "none", difficulty};
    countIn(report->figures, "deaths_by_segment", fall.segment);
    stats.flushSeconds(engine);
    stats.fall_ = std::move(fall);
}

void RunStatistics::counted(engine::Engine& engine, const char* figure) {
    auto* report = engine.service<engine::StatsReport>();
    if (!report) return;
    // publish only fills in missing counters, so it never resets the one raised here.
    of(engine).publish(engine);
    report->figures[figure] = report->figures.value(figure, 0LL) + 1;
}

void RunStatistics::runEnded(engine::Engine& engine, float score, int gems) {
    RunStatistics& stats = of(engine);
    // Stored before the record is written, so the first run is logged as run 1.
    stats.scores_.push_back(score);
    stats.gemsTotal_ += gems;
    stats.publish(engine);
    if (auto* report = engine.service<engine::StatsReport>()) {
        stats.flushSeconds(engine);
        if (report->runLog) {
            engine::Json record = {{"run", stats.scores_.size()},
                                   {"scene", engine.scene().name()},
                                   {"score", rounded(score, 0.01)},
                                   {"gems", gems},
                                   {"segments", stats.segmentsThisRun_},
                                   {"steps", stats.stepsThisRun_}};
            if (stats.fall_) {
                record["fell_on"] = stats.fall_->segment;
                record["generator"] = stats.fall_->generator;
                record["difficulty"] = rounded(stats.fall_->difficulty, 0.001);
            } else {
                record["fell_on"] = nullptr;  // the run was left without a fall
            }
            report->runLog(record);
        }
    }
    // Must follow the log record, which reads these values; a fall left here would be logged again
    // for the next run.
    stats.fall_.reset();
    stats.lastGroundZ_ = 0.0f;
    stats.segmentsThisRun_ = 0;
    stats.stepsThisRun_ = 0;
}

void RunStatistics::publish(engine::Engine& engine) const {
    auto* report = engine.service<engine::StatsReport>();
    if (!report) return;
    auto& figures = report->figures;
    // Every figure is present from the first segment on, so a run without a game over still reports.
    for (const char* table : {"segments_by_type", "segments_by_template", "deaths_by_segment", "seconds_by_segment"})
        if (!figures.contains(table)) figures[table] = engine::Json::object();
    for (const char* count : {"segments_built", "game_overs", "game_over_panels", "ad_cards_shown", "ad_cards_closed"})
        if (!figures.contains(count)) figures[count] = 0LL;
    figures["runs"] = static_cast<long long>(scores_.size());
    figures["gems_total"] = gemsTotal_;
    float best = 0.0f;
    float median = 0.0f;
    if (!scores_.empty()) {
        best = *std::max_element(scores_.begin(), scores_.end());
        // Sorts a copy, since scores_ has to stay in run order.
        std::vector<float> sorted = scores_;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t n = sorted.size();
        // Scores 3, 9, 20 give 9; 3, 9, 20, 40 give the mean of the middle two, 14.5.
        median = n % 2 ? sorted[n / 2] : 0.5f * (sorted[n / 2 - 1] + sorted[n / 2]);
    }
    figures["score_best"] = rounded(best, 0.01);
    figures["score_median"] = rounded(median, 0.01);
}

}  // namespace game
