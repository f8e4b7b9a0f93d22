#pragma once
// StatsReport: figures the game adds to the statistics line printed at exit (--stats).
#include <functional>

#include "engine/core/content.h"

namespace engine {

struct StatsReport {
    Json figures = Json::object();
    // Receives one record per finished run when the launch asked for them (--stats-file).
    std::function<void(const Json&)> runLog;
};

}  // namespace engine
