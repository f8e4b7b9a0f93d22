// The progress service: gems banked and best scores kept through it, and a replay that changes
// nothing stored. Purchases have their own file (purchase_test.cpp).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core_world.h"
#include "game/core/daily_course.h"
#include "game/core/game_manager.h"
#include "game/core/progress.h"
#include "game/core/run_state.h"

using game::Progress;

namespace {

constexpr const char* kDailyKey = "DailyBest-2027-01-03";

struct ProgressWorld {
    ProgressWorld() {
        world.engine->setService(std::make_shared<game::DailyCourse>(game::CalendarDay{2027, 1, 3}));
        game::RunState::of(*world.engine).bestScoreListener = [this](engine::Engine&, float best) {
            told.push_back(best);
        };
    }
    Progress& progress() { return Progress::of(*world.engine); }

    coretest::World world;
    std::vector<float> told;
};

TEST(Progress, BanksGemsAndKeepsTheLargerBestScores) {
    ProgressWorld w;
    EXPECT_EQ(w.progress().bankGems(0, 7), 7);
    EXPECT_EQ(w.progress().bankGems(7, -10), 0);  // never below 0
    EXPECT_EQ(w.world.store->getInt(Progress::kEarnedGemsKey, -1), 0);
    w.world.store->setInt(Progress::kEarnedGemsKey, 20);  // banked by another instance meanwhile
    EXPECT_EQ(w.progress().bankGems(0, 5), 25);

    EXPECT_FLOAT_EQ(w.progress().recordBest(0.0f, 12.5f), 12.5f);
    EXPECT_FLOAT_EQ(w.progress().recordBest(12.5f, 3.0f), 12.5f);
    w.world.store->setFloat(Progress::kBestScoreKey, 40.0f);  // another instance's better best
    EXPECT_FLOAT_EQ(w.progress().recordBest(12.5f, 20.0f), 40.0f);
    EXPECT_FLOAT_EQ(w.world.store->getFloat(Progress::kBestScoreKey, -1.0f), 40.0f);
    EXPECT_EQ(w.told, (std::vector<float>{12.5f, 12.5f, 40.0f}));

    for (float score : {30.0f, 55.0f, 10.0f}) w.progress().recordDailyBest(score);
    EXPECT_FLOAT_EQ(w.world.store->getFloat(kDailyKey, -1.0f), 55.0f);

    w.progress().clear();
    EXPECT_EQ(w.world.store->getInt(Progress::kEarnedGemsKey, -1), 0);
    EXPECT_FLOAT_EQ(w.world.store->getFloat(Progress::kBestScoreKey, -1.0f), 0.0f);
}

TEST(Progress, AReplayBanksNothingAndSetsNoBest) {
    ProgressWorld w;
    game::RunState::of(*w.world.engine).replaying = true;  // from before the scene starts, as a replay is
    w.world.loadMeadow();
    game::GameManager& game = *game::RunState::of(*w.world.engine).main<game::GameManager>();
    EXPECT_TRUE(w.progress().banksNothing());

    EXPECT_EQ(w.progress().bankGems(3, 10), 3);
    EXPECT_FLOAT_EQ(w.progress().recordBest(4.0f, 50.0f), 4.0f);
    w.progress().recordDailyBest(50.0f);
    // The menus' thin calls change nothing either.
    game.score = 80.0f;
    game.updateBestScore();
    game.addGem(6);
    EXPECT_EQ(game.earnedGems, 0);
    EXPECT_FLOAT_EQ(game.bestScore, 0.0f);
    for (const char* key : {Progress::kEarnedGemsKey, Progress::kBestScoreKey, kDailyKey})
        EXPECT_FALSE(w.world.store->hasKey(key)) << key;
    EXPECT_TRUE(w.told.empty());

    game::RunState::of(*w.world.engine).replaying = false;  // the next run played banks again
    game.addGem(6);
    EXPECT_EQ(w.world.store->getInt(Progress::kEarnedGemsKey, -1), 6);
}

}  // namespace
