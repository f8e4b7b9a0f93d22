#pragma once
// StatsReport: figures the game adds to the statistics line printed at exit (--stats).
#include "engine/core/content.h"

namespace engine {

struct StatsReport {
    Json figures = Json::object();
};

}  // namespace engine
