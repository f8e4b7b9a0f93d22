/*
 * Steps the platform sequencer through fixed segments and checks where its cursor lands, then lets
 * it build a real Meadow course. A segment begins by moving the cursor to its entry and placing a
 * clone there, its routine runs over the following steps, and on finishing the cursor moves to the
 * exit and the difficulty rises. The plain segment used here takes two physics steps, so the step
 * counts in the tests are twice the segments wanted. Failed builds, the best-score sign, run
 * statistics and a retry in mid-build are checked along the same path.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "core_world.h"
#include "engine/core/component_registry.h"
#include "engine/core/content_error.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/stats_report.h"
#include "game/core/content_manager.h"
#include "game/core/game_manager.h"
#include "game/core/n_random.h"
#include "game/core/run_state.h"
#include "game/core/run_statistics.h"
#include "game/core/seeded_run.h"
#include "game/course/platform_manager.h"
#include "game/run/scene_manager.h"

using game::ContentManager;
using game::GameManager;
using game::GamePlatform;
using game::PlatformManager;
using game::SceneManager;

namespace {

// The sequencer with its content root and progress store in a bare scene, choosing from plain
// fixed segments (templates made here) so that every cursor move can be checked exactly.
class Sequencer : public ::testing::Test {
protected:
    // The list holds a single template, so the choice of segment is certain. The templates are
    // made outside the scene and owned by the fixture; the sequencer only clones them.
    Sequencer() {
        engine::Scene& scene = world.engine->scene();
        gm = &scene.createObject("GameManager").addComponent<GameManager>();
        scene.createObject("ContentManager").addComponent<ContentManager>();
        pm = &scene.createObject("PlatformManager").addComponent<PlatformManager>();
        fixed = engine::GameObject::create("Fixed");
        fixed->setLayer(10);
        platform = &fixed->addComponent<GamePlatform>();
        pm->platformList = {platform};
        sign = engine::GameObject::create("Sign");
        sign->setLayer(10);
    }
    engine::Transform& cursor() { return *pm->lastPos; }
    void steps(int n) { world.steps(n); }

    coretest::World world;
    GameManager* gm = nullptr;
    PlatformManager* pm = nullptr;
    std::unique_ptr<engine::GameObject> fixed;
    GamePlatform* platform = nullptr;
    std::unique_ptr<engine::GameObject> sign;
};

TEST_F(Sequencer, CursorIsALayerNineObjectUnderTheContentRoot) {
    steps(1);
    EXPECT_EQ(cursor().gameObject().name(), "Last Platform Pos");
    EXPECT_EQ(cursor().gameObject().layer(), 9);
    EXPECT_EQ(cursor().parent(), game::RunState::of(*world.engine).content.get());
    EXPECT_EQ(game::RunState::of(*world.engine).main<game::PlatformManager>().get(), pm);
}

TEST_F(Sequencer, CursorExactlyAtTheGenerationDistanceStartsNothing) {
    // The comparison is strict: 3 < 3 starts nothing, 3 < 3.001 starts a segment.
    pm->generateDistance = 3.0f;  // the cursor starts at z = 3
    steps(3);
    EXPECT_FALSE(pm->currentPlat);
    EXPECT_EQ(cursor().position(), glm::vec3(0, 0, 3));
    pm->generateDistance = 3.001f;
    steps(1);
    EXPECT_TRUE(pm->currentPlat);
}

TEST_F(Sequencer, FixedSegmentMovesTheCursorByItsEntryThenItsExit) {
    steps(1);  // placed and stepped once
    ASSERT_TRUE(pm->currentPlat);
    // What is placed is a clone under the content root, never the template.
    EXPECT_NE(&pm->currentPlat->gameObject(), fixed.get());
    EXPECT_EQ(pm->currentPlat->transform().parent(), game::RunState::of(*world.engine).content.get());
    // The entry moves the cursor by 5 along z, from 3 to 8, and the clone stands there; the exit
    // adds 1 more.
    EXPECT_EQ(cursor().position(), glm::vec3(0, 0, 8));
    EXPECT_EQ(pm->currentPlat->transform().position(), glm::vec3(0, 0, 8));
    steps(1);  // the plain routine ends in its second step
    EXPECT_FALSE(pm->currentPlat);
    EXPECT_EQ(cursor().position(), glm::vec3(0, 0, 9));  // 6 along z in all
    // One finished segment adds 0.005 to the starting 0.1.
    EXPECT_FLOAT_EQ(gm->gameDifficulty, 0.105f);
    const auto before = game::RunState::of(*world.engine).content->childCount();
    steps(1);  // the next one starts in the following step
    EXPECT_TRUE(pm->currentPlat);
    EXPECT_EQ(game::RunState::of(*world.engine).content->childCount(), before + 1);
}

// Each offset is its middle plus or minus a half-width: the entry lies in 1 ± 2, so -1 to 3, and
// the exit in -4 ± 0.5, so -4.5 to -3.5. Along z nothing is random and each segment adds 2 + 3 =
// 5.
TEST_F(Sequencer, JitterStaysWithinItsHalfWidthsAndIsKeptOnTheClone) {
    platform->startXOffset = 1.0f;
    platform->startXRandom = 2.0f;
    platform->endXOffset = -4.0f;
    platform->endXRandom = 0.5f;
    platform->startZOffset = 2.0f;
    platform->endZOffset = 3.0f;
    // Far beyond anything reached here, so a new segment always follows the last.
    pm->generateDistance = 1e9f;
    float x = 0.0f, z = 3.0f;
    for (int segment = 0; segment < 40; ++segment) {
        steps(1);
        ASSERT_TRUE(pm->currentPlat);
        // The clone's own offset now holds the drawn value, which is how the test learns what was
        // drawn.
        const float entry = pm->currentPlat->startXOffset;
        EXPECT_GE(entry, -1.0f);
        EXPECT_LE(entry, 3.0f);
        EXPECT_FLOAT_EQ(cursor().position().x, x + entry);
        EXPECT_FLOAT_EQ(cursor().position().z, z + 2.0f);
        EXPECT_EQ(pm->currentPlat->transform().position(), cursor().position());
        x += entry;
        steps(1);
        // The exit's draw is seen only as a difference of two cursor positions, hence the small
        // allowance for float error.
        const float exit = cursor().position().x - x;
        EXPECT_GE(exit, -4.5f - 1e-4f);
        EXPECT_LE(exit, -3.5f + 1e-4f);
        EXPECT_FLOAT_EQ(cursor().position().z, z + 5.0f);
        // Taken from the cursor rather than summed up, so rounding doesn't build up over the 40
        // segments.
        x = cursor().position().x;
        z += 5.0f;
    }
    EXPECT_EQ(platform->startXOffset, 1.0f);  // the template itself never changes
}

TEST_F(Sequencer, DifficultyRisesPerSegmentUpToItsCeiling) {
    pm->generateDistance = 1e9f;
    float expected = 0.1f;
    for (int n = 1; n <= 130; ++n) {
        steps(2);  // placed and stepped once, then finished
        // Repeats the sequencer's own float additions, so the comparison below can be exact. From
        // 0.1, steps of 0.005 reach 0.7 after about 120 segments; 119, 120 and 130 look at both
        // sides of that point.
        expected = std::min(expected + 0.005f, 0.7f);
        if (n == 1 || n == 60 || n == 119 || n == 120 || n == 130) {
            EXPECT_EQ(gm->gameDifficulty, expected) << "after " << n;
        }
    }
    EXPECT_EQ(gm->gameDifficulty, 0.7f);
}

// A best score of 50 lies at course z 100, two units of course per point. With the course already
// shifted by 40, that is world z 60.
TEST_F(Sequencer, BestScoreSignIsPlacedOnceWhereTheBestScoreLies) {
    pm->bestScorePrefab = sign.get();
    pm->generateDistance = 1e9f;
    gm->bestScore = 50.0f;
    game::RunState::of(*world.engine).offsetSum = glm::vec3(0, 0, 40);  // course z = world z + 40
    auto signs = [&] {
        return std::count_if(game::RunState::of(*world.engine).content->gameObject().children().begin(),
                             game::RunState::of(*world.engine).content->gameObject().children().end(),
                             [](const auto& child) { return child->name() == "Sign"; });
    };
    // The cursor passes world z 60 on an entry, going from 57 to 62. The sign is still missing
    // after that step, because it is placed when the segment ends.
    while (cursor().position().z + 40.0f <= 100.0f) {
        steps(1);
        EXPECT_FALSE(pm->bestScoreSignInstantiated);
    }
    while (pm->currentPlat) steps(1);  // the segment that carried the cursor past 100 ends
    ASSERT_TRUE(pm->bestScoreSignInstantiated);
    ASSERT_EQ(signs(), 1);
    for (const auto& child : game::RunState::of(*world.engine).content->gameObject().children())
        if (child->name() == "Sign") {
            EXPECT_FLOAT_EQ(child->transform().position().z, 60.0f);
            // The sign takes its x from the cursor, so it stands in line with the course, not at x
            // = 0.
            EXPECT_EQ(child->transform().position().x, cursor().position().x);
        }
    // 30 more segments, each ending beyond the best score, must not place a second sign.
    steps(60);
    EXPECT_EQ(signs(), 1);
    pm->onGameStart();  // a new run may place it again
    EXPECT_FALSE(pm->bestScoreSignInstantiated);
    // Starting a game also puts the cursor back at its start.
    EXPECT_EQ(cursor().position(), pm->startPos);
}

TEST_F(Sequencer, NoSignWithoutABestScoreOfAtLeastOne) {
    pm->bestScorePrefab = sign.get();
    pm->generateDistance = 1e9f;
    gm->bestScore = 0.99f;
    // 100 segments carry the cursor far past where 0.99 would lie, so distance is not what keeps
    // the sign away.
    steps(200);
    EXPECT_FALSE(pm->bestScoreSignInstantiated);
}

// A generator whose build hits a content fault in its second step.
class FaultyPlatform : public GamePlatform {
public:
    engine::Routine generate() override {
        // Waiting a step first puts the fault inside a build under way, not at the moment of
        // placing.
        co_await engine::nextPhysicsStep();
        throw engine::ContentError("templates/Broken.json", "/", "no such piece");
    }
};

// A generator that lays a piece in each of two steps, then fails for a reason other than content.
class HalfBuiltPlatform : public GamePlatform {
public:
    // Shared by the class, so clones made by the sequencer can reach the piece the test has set.
    // It must be set before the first build.
    static inline const engine::GameObject* piece = nullptr;
    engine::Routine generate() override {
        lay();
        co_await engine::nextPhysicsStep();
        lay();
        throw std::runtime_error("ran out of pieces");
    }

private:
    void lay() {
        // The piece becomes a sibling of the segment under the content root, so destroying the
        // segment's own object would leave it behind.
        engine::GameObject& clone = engine()->instantiate(*piece, transform().parent());
        clone.transform().setLocalPosition(transform().localPosition() + glm::vec3(0, 0, 2));
    }
};

TEST_F(Sequencer, AContentFaultInABuildStopsTheGameWithTheFaultLine) {
    engine::ComponentRegistry::add<FaultyPlatform>("FaultyPlatform");
    auto faulty = engine::GameObject::create("Faulty");
    faulty->addComponent<FaultyPlatform>();
    pm->platformList = {faulty->getComponent<GamePlatform>()};
    steps(1);
    // A content fault passes out through the stepping itself, unlike the failure in the next test,
    // which the sequencer deals with and carries on.
    EXPECT_THROW(steps(1), engine::ContentError);
}

TEST_F(Sequencer, AFailedBuildIsRemovedAndTheNextSegmentJoinsThePreviousExit) {
    engine::ComponentRegistry::add<HalfBuiltPlatform>("HalfBuiltPlatform");
    auto piece = engine::GameObject::create("Piece");
    piece->setLayer(10);
    HalfBuiltPlatform::piece = piece.get();
    auto failing = engine::GameObject::create("Failing");
    // The exit offset of 4 must never be applied; if it were, the cursor would end at -6 + 4 = -2.
    failing->addComponent<HalfBuiltPlatform>().endZOffset = 4.0f;
    steps(2);  // one fixed segment: the cursor is on its exit at z 9
    ASSERT_EQ(cursor().position().z, 9.0f);
    game::RunState::of(*world.engine).offsetSum = glm::vec3(0, 0, 20);  // the course has shifted since
    // Cursor and offset sum move together, as in a real shift: world z 9 becomes -11 while the
    // course position stays the same.
    cursor().translate(glm::vec3(0, 0, -20));
    pm->platformList = {failing->getComponent<GamePlatform>()};
    // Objects already marked for destruction are left out, as they may still be among the children
    // when counted.
    auto live = [&](const std::string& name) {
        int count = 0;
        for (const auto& child : game::RunState::of(*world.engine).content->gameObject().children())
            if (child->name() == name && !child->isBeingDestroyed()) ++count;
        return count;
    };
    steps(1);
    EXPECT_EQ(live("Piece"), 1);
    // The failing segment's entry has moved the cursor by the default 5, to -6.
    EXPECT_EQ(cursor().position().z, -11.0f + 5.0f);
    steps(1);  // the second piece, then the failure
    EXPECT_FALSE(pm->currentPlat);
    EXPECT_EQ(live("Piece"), 0);
    EXPECT_EQ(live("Failing"), 0);
    EXPECT_EQ(live("Fixed"), 1);  // what was built before stays
    // An exit remembered in world coordinates from before the shift would give 9, 20 units too far
    // ahead.
    EXPECT_EQ(cursor().position().z, -11.0f);  // back on the fixed segment's exit
    EXPECT_FLOAT_EQ(gm->gameDifficulty, 0.105f);  // only finished segments count
    pm->platformList = {platform};
    steps(1);
    ASSERT_TRUE(pm->currentPlat);  // the next segment starts from that exit
    // The replacement enters at -11 + 5 = -6, the same place as the failed one, so the course has
    // no gap.
    EXPECT_EQ(pm->currentPlat->transform().position().z, -11.0f + 5.0f);
}

TEST_F(Sequencer, FinishedSegmentsAreCountedByGeneratorClass) {
    // The report is set as a service before the first step, so that all three segments are
    // counted.
    auto& report = world.engine->setService(std::make_shared<engine::StatsReport>());
    steps(6);  // three fixed segments
    EXPECT_EQ(report.figures["segments_built"], 3);
    EXPECT_EQ(report.figures["segments_by_type"]["GamePlatform"], 3);
    EXPECT_EQ(report.figures["runs"], 0);
    game::RunStatistics::runEnded(*world.engine, 10.0f, 2);
    game::RunStatistics::runEnded(*world.engine, 30.0f, 1);
    game::RunStatistics::runEnded(*world.engine, 20.5f, 0);
    EXPECT_EQ(report.figures["runs"], 3);
    EXPECT_EQ(report.figures["score_best"], 30.0);
    // The middle of the sorted scores 10, 20.5 and 30. The runs are given out of order, so taking
    // the second one to arrive would give 30.
    EXPECT_EQ(report.figures["score_median"], 20.5);
    // Gems are summed over the runs: 2 + 1 + 0.
    EXPECT_EQ(report.figures["gems_total"], 3);
}

// Segments are 4 + 1 = 5 long, so a ball at z 2 is before the first, one at 9 is in the second (8
// to 13) and one at 14 is over the third. Touching decides who is charged: the ball in the air
// over the third falls to the second's account.
TEST_F(Sequencer, AFallIsChargedToTheSegmentLastTouchedAndEachRunIsLogged) {
    auto& report = world.engine->setService(std::make_shared<engine::StatsReport>());
    std::vector<engine::Json> log;
    // Each run's record is copied as it is reported, in order, so the entries can be checked one
    // by one.
    report.runLog = [&log](const engine::Json& record) { log.push_back(record); };
    platform->startZOffset = 4.0f;  // stretches start at the exits 3, 8, 13
    platform->endZOffset = 1.0f;
    steps(6);
    using game::RunStatistics;
    RunStatistics::ballStepped(*world.engine, 2.0f, true);   // still on the start platform
    RunStatistics::ballStepped(*world.engine, 9.0f, true);   // on the second segment
    RunStatistics::ballStepped(*world.engine, 14.0f, false); // over the third, in the air
    RunStatistics::ballFell(*world.engine, 0.25f);
    RunStatistics::runEnded(*world.engine, 4.5f, 3);
    EXPECT_EQ(report.figures["deaths_by_segment"], engine::Json({{"Fixed", 1}}));
    // Time is counted by where the ball is, touching or not: the steps at 9 and 14 make two of
    // 0.02 s, and the one at 2 belongs to the start platform.
    EXPECT_NEAR(report.figures["seconds_by_segment"]["Fixed"].get<double>(), 0.04, 1e-6);
    ASSERT_EQ(log.size(), 1u);
    // Segments are named after their template and generators after their class.
    EXPECT_EQ(log[0]["fell_on"], "Fixed");
    EXPECT_EQ(log[0]["generator"], "GamePlatform");
    EXPECT_EQ(log[0]["score"], 4.5);
    EXPECT_EQ(log[0]["gems"], 3);
    // The difficulty logged is the one given with the fall, not the manager's present value.
    EXPECT_EQ(log[0]["difficulty"], 0.25);
    EXPECT_EQ(log[0]["segments"], 3);

    // The next run falls before touching a segment; leaving without a fall logs no segment.
    RunStatistics::ballStepped(*world.engine, 1.0f, true);
    RunStatistics::ballFell(*world.engine, 0.1f);
    RunStatistics::runEnded(*world.engine, 0.5f, 0);
    // No fall was reported since the previous run ended, so this record must not inherit that
    // run's segment.
    RunStatistics::runEnded(*world.engine, 2.0f, 1);
    EXPECT_EQ(report.figures["deaths_by_segment"]["StartPlatform"], 1);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[1]["fell_on"], "StartPlatform");
    EXPECT_TRUE(log[2]["fell_on"].is_null());
}

TEST(SequencerInGame, BuildsTheMeadowCourseAheadAndRetryLeavesNoHalfBuiltSegment) {
    // One course, the same on every run: the checks below depend on where its segments fall.
    game::scriptRandomFromSeed(7);
    coretest::World world;
    auto& report = world.engine->setService(std::make_shared<engine::StatsReport>());
    world.loadMeadow();
    PlatformManager& pm = *game::RunState::of(*world.engine).main<game::PlatformManager>();
    ASSERT_GE(pm.platformList.size(), 3u);
    for (const auto& entry : pm.platformList) ASSERT_TRUE(entry);
    // The ball rests on the start platform; the course is built until the cursor reaches 100.
    world.steps(1500);
    EXPECT_FALSE(pm.currentPlat);
    EXPECT_GE(pm.lastPos->position().z, pm.generateDistance);
    const int built = report.figures["segments_built"];
    EXPECT_GE(built, 4);
    int byType = 0;
    // Each finished segment is counted once in total and once under its class, so the two must
    // agree.
    for (const auto& [type, count] : report.figures["segments_by_type"].items()) byType += count.get<int>();
    EXPECT_EQ(byType, built);
    // Holds as long as the count is below the 120 or so at which the difficulty stops rising.
    EXPECT_FLOAT_EQ(game::RunState::of(*world.engine).main<game::GameManager>()->gameDifficulty, 0.1f + 0.005f * static_cast<float>(built));

    // Two shifts pull the course back 40 units; the sequencer then builds again far ahead.
    engine::Transform& ball = *game::RunState::of(*world.engine).main<game::SceneManager>()->player;
    for (int shift = 0; shift < 2; ++shift) {
        // Putting the ball just past z 20 sets off a shift of 20 in the next step.
        ball.setPosition({0, 2, 20.5f});
        world.steps(1);
    }
    // Waits for a segment far ahead of anything a fresh course has built shortly after starting;
    // the guard stops the wait after 5000 steps.
    int guard = 0;
    while ((!pm.currentPlat || pm.currentPlat->transform().position().z < 55.0f) && ++guard < 5000) world.steps(1);
    ASSERT_TRUE(pm.currentPlat);
    world.steps(3);  // some of its pieces are out
    ASSERT_TRUE(pm.currentPlat) << "the segment was finished before the retry";
    // These references empty themselves when their object is destroyed, so they can be tested
    // after the retry, when plain pointers would dangle.
    const engine::Ref<engine::GameObject> halfBuilt(&pm.currentPlat->gameObject());
    const engine::Ref<PlatformManager> before(&pm);
    game::RunState::of(*world.engine).main<game::SceneManager>()->retry();
    // 0.125 s holds six steps of 0.02 with 0.005 left over. The retry takes effect at the end of
    // this frame, so the half-built segment keeps building for a few steps first.
    world.engine->runFrame(0.125);  // six steps, then the scene comes again
    world.engine->runFrame(0.125);  // and starts
    EXPECT_FALSE(halfBuilt);
    EXPECT_FALSE(before);
    PlatformManager& fresh = *game::RunState::of(*world.engine).main<game::PlatformManager>();
    // Both content roots are searched, since a leftover piece could hang under either. The old
    // segment stood at z 55 or more, so the limit of 40 separates its pieces from the new
    // course's.
    for (engine::Transform* root : {game::RunState::of(*world.engine).main<game::ContentManager>()->old.get(), game::RunState::of(*world.engine).main<game::ContentManager>()->current.get()})
        for (std::size_t i = 0; i < root->childCount(); ++i) {
            const engine::GameObject& child = root->child(i).gameObject();
            if (ContentManager::isRemovableLayer(child.layer())) {
                EXPECT_LT(child.transform().position().z, 40.0f) << child.name() << " of the old course";
            }
        }
    // The new sequencer's cursor has started over instead of going on from the old one's place.
    EXPECT_LT(fresh.lastPos->position().z, 40.0f);
    // Ends the fixed seed for the tests that follow, as the random source is shared by the whole
    // program.
    game::nRandom::feedFromClock();
}

}  // namespace
