// The autopilot on the real game scene: it steers through the active control scheme, crosses
// the course and presses Retry after each fall, run after run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/core/stats_report.h"
#include "engine/platform/clock.h"
#include "game/core/content_manager.h"
#include "game/core/n_random.h"
#include "game/core/run_state.h"
#include "game/player/player.h"
#include "game/run/autopilot.h"
#include "game/run/scene_manager.h"
#include "player_world.h"
#include "scripted_clock.h"

namespace {

using game::SceneManager;
using player_test::ScriptedClock;

struct RunRecord {
    int segments = 0;      // built while the run lasted
    float furthest = 0.0f; // course z reached
};

int segmentsBuilt(engine::Engine& engine) {
    const auto* report = engine.service<engine::StatsReport>();
    return report && report->figures.contains("segments_built") ? report->figures["segments_built"].get<int>() : 0;
}

TEST(Autopilot, CrossesTheCourseAndRetriesAfterEachFall) {
    ScriptedClock clock;
    player_test::PlayerWorld world;
    engine::Engine& engine = world.engine();
    engine.setService(std::make_shared<engine::StatsReport>());
    engine.loadSceneNow("Meadow");
    game::enableAutopilot(engine);
    game::enableAutopilot(engine);  // a second call changes nothing

    std::vector<RunRecord> runs;
    RunRecord current;
    int segmentsAtStart = 0;
    game::GameState previous = game::GameState::Game;
    // A good run lasts thousands of steps: play until three have ended, within a bound.
    while (engine.time().physicsStepCount() < 45000 && runs.size() < 3) {
        world.frames(1);
        SceneManager* scene = game::RunState::of(world.engine()).main<game::SceneManager>().get();
        game::Player* ball = game::RunState::of(world.engine()).main<game::Player>().get();
        ASSERT_TRUE(scene && ball);
        const game::GameState state = scene->gameState;
        if (state == game::GameState::Game && previous != game::GameState::Game) {
            segmentsAtStart = segmentsBuilt(engine);
            current = {};
        }
        if (state == game::GameState::Game)
            current.furthest = std::max(current.furthest, game::RunState::of(world.engine()).toCourse(ball->transform().position()).z);
        if (state == game::GameState::GameOver && previous != game::GameState::GameOver) {
            current.segments = segmentsBuilt(engine) - segmentsAtStart;
            runs.push_back(current);
        }
        previous = state;
    }
    // Retry was pressed after every fall but possibly the last.
    ASSERT_GE(runs.size(), 2u);
    std::vector<int> segments;
    for (const RunRecord& run : runs) {
        EXPECT_GT(run.furthest, 10.0f) << "a run that never left the start";
        segments.push_back(run.segments);
    }
    std::sort(segments.begin(), segments.end());
    const int median = segments[segments.size() / 2];
    std::printf("autopilot: %zu runs, median %d segments, best %d\n", runs.size(), median, segments.back());
    // The autopilot's goal is 15; a run that builds fewer than 10 means it has lost its way.
    EXPECT_GE(median, 10);
}

}  // namespace
