// Each run of a session recorded by itself: watched again in the same program it ends as it did,
// the ball on the recorded track step for step, and it banks nothing; the kept runs keep the best
// only when a better one comes, and a damaged kept file is passed over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "core_world.h"
#include "engine/core/allocation_counter.h"
#include "engine/core/content_hash.h"
#include "engine/core/rect_transform.h"
#include "engine/input/input.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/ui_system.h"
#include "game/core/ball_track_codec.h"
#include "game/core/game_manager.h"
#include "game/core/kept_runs.h"
#include "game/core/n_random.h"
#include "game/core/run_recorder.h"
#include "game/core/run_state.h"
#include "game/core/seeded_run.h"
#include "game/run/autopilot.h"
#include "game/run/scene_manager.h"
#include "game/ui/game_menu_manager.h"

namespace {

// One physics step a frame, so that a frame's end is a step's end.
constexpr double kFrame = 0.02;

// Plays real runs in Meadow under the autopilot, with the recorder called by hand each frame. The
// tests build on one another's order: a run must have fallen before it can be watched.
class RunRecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The scripts' random source and the recorder get the same seed, 11, before the scene
        // loads, so the first run is the same each time.
        game::scriptRandomFromSeed(11);
        recorder = &game::RunRecorder::install(*world.engine, {11, true, false, world.folder() / "replays"});
        world.engine->loadSceneNow("Meadow");
        game::enableAutopilot(*world.engine);
    }
    // The random source belongs to the whole program, so a fixed seed left in place would carry
    // over into later tests.
    void TearDown() override { game::nRandom::feedFromClock(); }
    void frame() {
        double seconds = kFrame;
        // The recorder goes before the engine: while a run is watched, the input the engine is
        // about to read must already hold the recorded touches instead of the live ones.
        recorder->frame(seconds, engine::Input::of(*world.engine));
        world.engine->runFrame(seconds);
    }
    game::SceneManager* scene() { return game::RunState::of(*world.engine).main<game::SceneManager>().get(); }
    game::GameManager& manager() { return *game::RunState::of(*world.engine).main<game::GameManager>(); }
    // Frames until the run falls; false when it has not within a few minutes.
    bool playToTheFall() {
        // 20000 frames of 0.02 s are 400 seconds of play; the bound turns a run that never falls
        // into a failed test instead of a hang.
        for (int i = 0; i < 20000; ++i) {
            frame();
            if (scene() && scene()->gameState == game::GameState::GameOver) return true;
        }
        return false;
    }

    coretest::World world;
    game::RunRecorder* recorder = nullptr;
};

TEST_F(RunRecorderTest, ARetriedRunWatchedAgainFollowsItsTrackToTheSameEndAndBanksNothing) {
    ASSERT_TRUE(playToTheFall());
    // 80 frames are 1.6 seconds, enough for that retry to have happened.
    for (int i = 0; i < 80; ++i) frame();  // the autopilot retries after a second
    ASSERT_TRUE(playToTheFall()) << "the retried run falls too";
    const auto run = recorder->lastRun();
    ASSERT_TRUE(run);
    const std::optional<game::BallTrack> track = game::decodeBallTrack(run->track);
    ASSERT_TRUE(track);
    // Over 50 steps is more than a second of play, so the comparison below can't pass on a nearly
    // empty track.
    ASSERT_GT(track->steps(), 50u);
    const float score = manager().score;
    // Score, gems and best are noted before the replay, since the checks at the end compare with
    // them.
    const int gems = world.store->getInt("EarnedGems", -1);
    const float best = world.store->getFloat("BestScore", -1.0f);
    EXPECT_FLOAT_EQ(game::KeptRuns::scoreOf(*run).value_or(-1.0f), score);

    ASSERT_TRUE(recorder->watchLastRun());
    frame();  // the scene comes again at the end of this frame
    ASSERT_TRUE(recorder->watching());
    EXPECT_TRUE(game::RunState::of(*world.engine).replaying);
    EXPECT_FALSE(game::RunState::of(*world.engine).ghostTrack) << "a replay has no ghost";
    // The track holds where the ball is as each step of play begins (where the score is read):
    // after a step the ball is where the next one's entry says.
    std::size_t step = 0;  // steps of play so far
    // The extra 100 steps let a replay that outlives its track end the loop and fail the count
    // below rather than run on.
    while (recorder->watching() && step < track->steps() + 100) {
        frame();
        // Frames outside play, such as those before the run starts, have no entry in the track and
        // must not advance the count.
        if (scene()->gameState != game::GameState::Game) continue;
        ++step;
        if (step >= track->steps()) continue;  // the next step is the fall's
        // The world is shifted back under the ball as it advances, so its world position jumps;
        // course coordinates don't, and the track is compared in those.
        const glm::vec3 at = game::RunState::of(*world.engine).toCourse(scene()->player->position());
        // Entry 0 is where the first step begins, so after that step the count is 1 and entry 1 is
        // the one to match.
        const glm::vec3 recorded = *track->at(step);
        ASSERT_NEAR(at.x, recorded.x, 1e-3f) << "step " << step;
        ASSERT_NEAR(at.y, recorded.y, 1e-3f) << "step " << step;
        ASSERT_NEAR(at.z, recorded.z, 1e-3f) << "step " << step;
    }
    // The fall's step is counted but not compared: a track of 300 steps gives comparisons at 1 to
    // 299 and a final count of 300.
    EXPECT_EQ(step, track->steps());
    EXPECT_FALSE(recorder->watching()) << "the watching ends with the run";
    EXPECT_EQ(scene()->gameState, game::GameState::GameOver);
    EXPECT_FLOAT_EQ(manager().score, score);
    EXPECT_FALSE(game::RunState::of(*world.engine).replaying);
    EXPECT_EQ(world.store->getInt("EarnedGems", -1), gems) << "the replay banked gems";
    EXPECT_FLOAT_EQ(world.store->getFloat("BestScore", -1.0f), best);
    EXPECT_EQ(manager().earnedGems, gems);
}

TEST_F(RunRecorderTest, RecordingARunAllocatesNothingPerFrameOrStepOnceRunning) {
    // 0.6 seconds of ordinary frames get the run going before anything is counted.
    for (int i = 0; i < 30; ++i) frame();
    ASSERT_EQ(scene()->gameState, game::GameState::Game);
    engine::Input& input = engine::Input::of(*world.engine);
    // The finger stays down and moves each frame, so there is new touch data to record each time.
    const int finger = input.injectTouchDown({100.0f, 100.0f});
    std::uint64_t during = 0;
    for (int n = 0; n < 2000; ++n) {
        input.beginFrame();
        input.injectTouchMove(finger, {100.0f + static_cast<float>(n % 200), 300.0f});
        // Every seventh frame, from n = 0 on, lasts two steps (0.04 s), so the recorder also meets
        // changing frame times.
        double seconds = n % 7 ? kFrame : 2 * kFrame;
        // Counting covers only the two recorder calls; what the injected touches allocate stays
        // outside it.
        engine::allocations::setCounting(true);
        const std::uint64_t before = engine::allocations::countOnThisThread();
        recorder->frame(seconds, input);
        recorder->stepOfPlay({0.0f, 1.0f, 0.4f * static_cast<float>(n)}, 1.0f);
        during += engine::allocations::countOnThisThread() - before;
        engine::allocations::setCounting(false);
    }
    EXPECT_EQ(during, 0u);
    // The 30 opening frames and these 2000 belong to one run, which shows the recorder was really
    // recording while nothing was allocated.
    EXPECT_GT(recorder->framesThisRun(), 2000u);
}

TEST_F(RunRecorderTest, LeavingAWatchedRunShowsItsGameOverPanelAndTheNextRunIsLiveAgain) {
    ASSERT_TRUE(playToTheFall());
    const float score = manager().score;
    ASSERT_TRUE(recorder->watchLastRun());
    // 1.2 seconds into the replay, so it is left well before its end.
    for (int i = 0; i < 60; ++i) frame();
    ASSERT_TRUE(recorder->watching());
    recorder->setWatchPaused(true);
    const glm::vec3 held = scene()->player->position();
    for (int i = 0; i < 30; ++i) frame();
    // Compared exactly: even one physics step during these 30 frames would move the ball.
    EXPECT_EQ(scene()->player->position(), held) << "a paused replay holds still";
    recorder->setWatchPaused(false);

    auto* menus = game::RunState::of(*world.engine).main<game::GameMenuManager>().get();
    ASSERT_NE(menus, nullptr);
    // Left through the menu, as a player would, so the panel and the run state are checked along
    // with the recorder.
    menus->leaveReplay();
    EXPECT_FALSE(recorder->watching());
    EXPECT_EQ(scene()->gameState, game::GameState::GameOver);
    EXPECT_TRUE(menus->gameOverMenu->activeSelf());
    // The replay was left early, so its own score at that moment would not do; the finished run's
    // score has to come back.
    EXPECT_FLOAT_EQ(manager().score, score) << "the panel shows what the run ended with";
    for (int i = 0; i < 80; ++i) frame();  // the autopilot retries: a live run, recorded again
    ASSERT_TRUE(playToTheFall());
    EXPECT_NE(recorder->lastRun()->seed, 11u) << "a later run has a seed of its own";
}

TEST_F(RunRecorderTest, TheWatchersTapsWorkTheReplayBarAndNeverReachTheWatchedRun) {
    ASSERT_TRUE(playToTheFall());
    ASSERT_TRUE(recorder->watchLastRun());
    for (int i = 0; i < 30; ++i) frame();
    ASSERT_TRUE(recorder->watching());
    engine::Input& input = engine::Input::of(*world.engine);
    // Finds a button of the replay bar by name and returns its centre on the screen. The layout is
    // brought up to date first, because the rectangle read here comes from it.
    auto centreOf = [&](const std::string& path) {
        engine::GameObject* object = world.engine->scene().find("Interface/Canvas/ReplayBar/" + path);
        EXPECT_NE(object, nullptr) << path << " is not shown";
        auto& rt = object->rectTransform<engine::RectTransform>();
        engine::UiSystem& ui = *world.engine->scene().system<engine::UiSystem>();
        ui.updateLayout();
        return engine::localPointToScreenPoint(rt.localToWorldMatrix(), ui.rectOf(rt).center());
    };
    // A live tap (and a press held) where the watched run had none.
    auto liveTap = [&](glm::vec2 at) {
        // A tap takes two frames: pressed in the first, released in the second. Between the
        // recorder's turn and the engine's, the input is searched for the live touch, which must
        // already be gone from it.
        input.beginFrame();
        const int finger = input.injectTouchDown(at);
        double seconds = kFrame;
        recorder->frame(seconds, input);
        EXPECT_TRUE(std::none_of(input.touches().begin(), input.touches().end(),
                                 [&](const engine::Touch& touch) { return touch.position == at; }))
            << "the watched run sees only its own touches";
        world.engine->runFrame(seconds);
        // The release belongs to a new input frame, after the engine has run the one with the
        // press.
        input.beginFrame();
        input.injectTouchUp(finger);
        frame();
    };
    liveTap(centreOf("PauseButton"));
    EXPECT_TRUE(recorder->watchPaused());
    // The same button pauses and resumes, so a second tap undoes the first.
    liveTap(centreOf("PauseButton"));
    EXPECT_FALSE(recorder->watchPaused());
    liveTap(centreOf("LeaveButton"));
    EXPECT_FALSE(recorder->watching());
    EXPECT_EQ(scene()->gameState, game::GameState::GameOver);
    // The bar is looked for after one more frame, when its removal has had time to take effect.
    frame();
    EXPECT_FALSE(world.engine->scene().find("Interface/Canvas/ReplayBar")) << "the mark goes with the replay";
    EXPECT_TRUE(world.engine->scene().find("Interface/Canvas/GameOverMenu/Card/WatchButton"));
}

TEST(KeptRuns, TheBestIsReplacedOnlyByABetterRunAndADamagedFileIsPassedOver) {
    const auto folder = coretest::freshFolder();
    // Makes a two-step run whose second z serves as its mark: whichever file or track is read back
    // later, that z tells which run it came from.
    auto runWith = [](float score, float z) {
        auto run = std::make_shared<engine::InputRecording>();
        run->scene = "Meadow";
        run->contentHash = 7;
        char text[40];
        // Hexadecimal float text keeps the score exactly, so equal scores stay equal when read
        // back: 31.5 becomes 0x1.f8p+4.
        std::snprintf(text, sizeof text, "%a", static_cast<double>(score));
        run->options = {{"score", text}};
        game::BallTrack track;
        track.positions = {{0.0f, 2.0f, 0.0f}, {0.1f, 1.9f, z}};
        run->track = game::encodeBallTrack(track);
        return std::pair{std::shared_ptr<const engine::InputRecording>(run), std::make_shared<const game::BallTrack>(track)};
    };
    {
        game::KeptRuns kept(folder, 7);
        EXPECT_FALSE(kept.bestTrack("Meadow", std::nullopt));
        // 20 becomes the best, 12 doesn't beat it, 31.5 does, and the second 31.5 only ties, so
        // the z kept is 3.
        for (auto [score, z] : {std::pair{20.0f, 1.0f}, {12.0f, 2.0f}, {31.5f, 3.0f}, {31.5f, 4.0f}}) {
            auto [run, track] = runWith(score, z);
            kept.keep(run, track, std::nullopt);
        }
        EXPECT_FLOAT_EQ(kept.bestTrack("Meadow", std::nullopt)->positions[1].z, 3.0f);
    }
    // Read back in a new session: the best (31.5, the first to reach it) and the last.
    auto readZ = [&](const std::string& name) {
        return game::decodeBallTrack(engine::InputRecording::load(folder / name).track)->positions[1].z;
    };
    EXPECT_FLOAT_EQ(readZ("Meadow-best.replay"), 3.0f);
    EXPECT_FLOAT_EQ(readZ("Meadow-last.replay"), 4.0f);
    // Near rather than equal: this track has been through the file's encoding.
    EXPECT_NEAR(game::KeptRuns(folder, 7).bestTrack("Meadow", std::nullopt)->positions[1].z, 3.0f, 1e-3f);
    EXPECT_FALSE(game::KeptRuns(folder, 8).bestTrack("Meadow", std::nullopt)) << "made with other content";

    // A damaged best is passed over (one line), and the next run takes its place.
    std::ofstream(folder / "Meadow-best.replay", std::ios::binary | std::ios::trunc) << "TWREPLAY garbage";
    {
        game::KeptRuns kept(folder, 7);
        // The notice about the damaged file goes to the error stream, which is captured to check
        // that it names the file.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(kept.bestTrack("Meadow", std::nullopt));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("Meadow-best.replay is ignored"), std::string::npos) << said;
        // A score of 1 is far below the 31.5 that was there, yet it is kept, because a damaged
        // best counts as none.
        auto [run, track] = runWith(1.0f, 5.0f);
        kept.keep(run, track, std::nullopt);
    }
    EXPECT_FLOAT_EQ(readZ("Meadow-best.replay"), 5.0f);
    // The daily course keeps its best per day, apart from the background's.
    {
        game::KeptRuns kept(folder, 7);
        // Its score of 2 beats the 1 now in Meadow-best, so a daily run filed under the background
        // would show there as z 6.
        auto [run, track] = runWith(2.0f, 6.0f);
        kept.keep(run, track, game::CalendarDay{2027, 1, 3});
    }
    EXPECT_FLOAT_EQ(readZ("daily-2027-01-03-best.replay"), 6.0f);
    EXPECT_FLOAT_EQ(readZ("Meadow-best.replay"), 5.0f);
    std::filesystem::remove_all(folder);
}

TEST(BallTrackCodec, KeepsEveryStepToAMillimetreAndRefusesWhatIsNotATrack) {
    game::BallTrack track;
    // x jumps back and forth, y sinks slowly and z climbs past 200, so both small and large steps
    // between neighbours are encoded.
    for (int i = 0; i < 500; ++i)
        track.positions.push_back({0.37f * static_cast<float>(i % 7) - 1.0f, 2.0f - 0.01f * i, 0.4123f * i});
    const std::vector<std::uint8_t> bytes = game::encodeBallTrack(track);
    // Three plain floats would take 12 bytes a step; 500 steps must fit in less than 3500 bytes.
    EXPECT_LT(bytes.size(), track.steps() * 7) << "a few bytes a step";
    const auto back = game::decodeBallTrack(bytes);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->steps(), track.steps());
    // Rounding to whole millimetres costs up to 0.5 mm; the rest of the 0.6 is room for float
    // error.
    for (std::size_t i = 0; i < track.steps(); ++i)
        for (int axis = 0; axis < 3; ++axis) ASSERT_NEAR(back->positions[i][axis], track.positions[i][axis], 0.6e-3f) << i;

    // The decoder must use up its input exactly: missing bytes, one byte too many and no bytes at
    // all are each refused.
    std::vector<std::uint8_t> cut(bytes.begin(), bytes.end() - 3), longer = bytes, tooMany = {0xff, 0xff, 0xff, 0x7f};
    longer.push_back(0);
    for (const auto& bad : {cut, longer, tooMany, std::vector<std::uint8_t>{}})
        EXPECT_FALSE(game::decodeBallTrack(bad)) << bad.size() << " bytes";
}

}  // namespace
