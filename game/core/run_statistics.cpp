#include "game/core/run_statistics.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/stats_report.h"

namespace game {

RunStatistics& RunStatistics::of(engine::Engine& engine) {
    if (auto* existing = engine.service<RunStatistics>()) return *existing;
    return engine.setService(std::make_shared<RunStatistics>());
}

void RunStatistics::begin(engine::Engine& engine) {
    of(engine).publish(engine);
}

void RunStatistics::segmentBuilt(engine::Engine& engine, std::string_view generatorClass) {
    RunStatistics& stats = of(engine);
    auto* report = engine.service<engine::StatsReport>();
    if (!report) return;
    stats.publish(engine);
    auto& figures = report->figures;
    figures["segments_built"] = figures.value("segments_built", 0LL) + 1;
    auto& byType = figures["segments_by_type"];
    const std::string key(generatorClass.empty() ? std::string_view("GamePlatform") : generatorClass);
    byType[key] = byType.value(key, 0LL) + 1;
}

void RunStatistics::runEnded(engine::Engine& engine, float score, int gems) {
    RunStatistics& stats = of(engine);
    stats.scores_.push_back(score);
    stats.gemsTotal_ += gems;
    stats.publish(engine);
}

void RunStatistics::publish(engine::Engine& engine) const {
    auto* report = engine.service<engine::StatsReport>();
    if (!report) return;
    auto& figures = report->figures;
    // Every figure is present from the first segment on, so a run without a game over still reports.
    if (!figures.contains("segments_built")) figures["segments_built"] = 0LL;
    if (!figures.contains("segments_by_type")) figures["segments_by_type"] = engine::Json::object();
    figures["runs"] = static_cast<long long>(scores_.size());
    figures["gems_total"] = gemsTotal_;
    float best = 0.0f;
    float median = 0.0f;
    if (!scores_.empty()) {
        best = *std::max_element(scores_.begin(), scores_.end());
        std::vector<float> sorted = scores_;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t n = sorted.size();
        median = n % 2 ? sorted[n / 2] : 0.5f * (sorted[n / 2 - 1] + sorted[n / 2]);
    }
    auto hundredths = [](float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; };
    figures["score_best"] = hundredths(best);
    figures["score_median"] = hundredths(median);
}

}  // namespace game
