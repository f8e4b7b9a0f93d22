/*
 * Drives the game's run state machine through a real loaded course and checks each way in and out
 * of play, pause, count-down and game over. The fixture loads the Meadow, then a test moves the
 * ball or calls pause, resume and retry, and advances time by frames or by physics steps. Pausing
 * and the count-down are measured in frames, falling in steps. The spawn tests build their own
 * worlds instead, because the stored skin or the content must be in place before the scene loads.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core_world.h"
#include "engine/core/content_error.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/shader_globals.h"
#include "game/core/content_manager.h"
#include "game/core/game_manager.h"
#include "game/core/run_state.h"
#include "game/course/platform_manager.h"
#include "game/player/player.h"
#include "game/run/scene_manager.h"

using game::SceneManager;

namespace {

// Frames of 1/8 s: the pause blend and the count-down land on exact binary fractions.
constexpr double kFrame = 0.125;

class StateMachine : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, which matters because sm() and ball()
    // dereference what they look up without a check.
    void SetUp() override {
        world.loadMeadow();
        ASSERT_TRUE(game::RunState::of(*world.engine).main<game::SceneManager>());
        ASSERT_TRUE(game::RunState::of(*world.engine).main<game::Player>());
    }
    // Looks the manager up anew on each call. A retry replaces the scene, so a reference kept
    // across one would point to a destroyed object, while the next sm() finds the new manager. The
    // same holds for ball().
    SceneManager& sm() { return *game::RunState::of(*world.engine).main<game::SceneManager>(); }
    engine::Transform& ball() { return game::RunState::of(*world.engine).main<game::Player>()->transform(); }
    // Each frame passes 0.125 s of real time whatever the time scale is, so frames(8) is one
    // second even while the game is frozen.
    void frames(int count) {
        for (int i = 0; i < count; ++i) world.engine->runFrame(kFrame);
    }
    float timeScale() { return world.engine->time().timeScale(); }

    // GoogleTest makes a new fixture object for each test, so no test sees the state, scene or
    // time scale that another one left.
    coretest::World world;
};

TEST_F(StateMachine, RunStartsInPlayWithTheBallOnItsStartPosition) {
    coretest::World fresh;
    fresh.engine->loadSceneNow("Meadow");
    fresh.engine->runPhysicsStep();  // starts everything, then one step
    SceneManager& manager = *game::RunState::of(*world.engine).main<game::SceneManager>();
    engine::Transform& ballTransform = game::RunState::of(*world.engine).main<game::Player>()->transform();
    EXPECT_EQ(manager.gameState, game::GameState::Game);
    EXPECT_EQ(ballTransform.gameObject().name(), "SKIN_earth");
    EXPECT_EQ(ballTransform.parent(), game::RunState::of(*world.engine).content.get());
    EXPECT_EQ(manager.player.get(), &ballTransform);
    EXPECT_NEAR(ballTransform.position().y, manager.playerStartPos.y, 0.05f);  // one step of falling
    EXPECT_FLOAT_EQ(game::RunState::of(*world.engine).main<game::GameManager>()->gameDifficulty, 0.1f);
    auto* body = ballTransform.gameObject().getComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_NEAR(body->angularVelocity().x, 5.0f, 0.5f);
    EXPECT_EQ(manager.gameManager.get(), game::RunState::of(*world.engine).main<game::GameManager>().get());
}

// Whatever name is stored, the scene must still come up with a player: a name that is no skin
// gives SKIN_error, not a missing ball. The names with ../ check that a path leading out of the
// skin folder is not taken as a skin either.
TEST(StateMachineSpawn, MissingEmptyOrOutsideSkinNamesFallBackToTheErrorSkin) {
    for (const char* name :
         {"SKIN_no_such_skin", "", "../Segments/GridMeadow", "../../content/templates/Course/Tile"}) {
        coretest::World world;
        // Has to be stored before loadMeadow, since the ball has already been spawned from it when
        // that call returns.
        world.store->setString("SelectedSkin", name);
        world.loadMeadow();
        ASSERT_TRUE(game::RunState::of(*world.engine).main<game::SceneManager>()->player) << name;
        EXPECT_EQ(game::RunState::of(*world.engine).main<game::SceneManager>()->player->gameObject().name(), "SKIN_error") << name;
        EXPECT_TRUE(game::RunState::of(*world.engine).main<game::Player>()) << name;
    }
    coretest::World chosen;
    chosen.store->setString("SelectedSkin", "SKIN_earth");
    chosen.loadMeadow();
    EXPECT_EQ(game::RunState::of(*chosen.engine).main<game::SceneManager>()->player->gameObject().name(), "SKIN_earth");
}

// Unlike a bad stored name, a default skin that cannot be parsed must not be covered by the error
// skin. It has to surface as a ContentError that names the file.
TEST(StateMachineSpawn, ABrokenDefaultSkinIsAContentFault) {
    const auto folder = coretest::freshFolder();
    std::filesystem::create_directories(folder / "templates/Prefabs/Players");
    // The JSON breaks off after the key. The temporary stream is closed at the end of this
    // statement, so the text is on disk before the engine reads it.
    std::ofstream(folder / "templates/Prefabs/Players/SKIN_earth.json") << "{ \"name\": ";
    game::registerAll();
    // The test's folder stands first in the search path, so its broken SKIN_earth.json is found
    // ahead of the real one, while the Meadow and the rest still come from the ordinary content.
    engine::Engine engine(engine::Content::fromSearchPath(folder.string() + ":" + TUMBLEWAY_CONTENT_DIRS));
    engine.setService(std::make_shared<engine::PreferenceStore>(folder));
    engine.setService(std::make_shared<engine::Input>());
    engine::attachRenderer(engine, nullptr);
    // The load and the first frame are both inside the try, so the fault may show in either.
    // ADD_FAILURE is reached only when neither throws.
    try {
        engine.loadSceneNow("Meadow");
        engine.runFrame(1.0 / 60.0);
        ADD_FAILURE() << "the broken default skin went unnoticed";
    } catch (const engine::ContentError& error) {
        EXPECT_NE(std::string(error.what()).find("SKIN_earth.json"), std::string::npos) << error.what();
    }
    std::filesystem::remove_all(folder);
}

TEST_F(StateMachine, LightingIsPublishedAndTheBallPositionEveryFrame) {
    const auto& globals = world.render->globals();
    EXPECT_EQ(globals.getVector("_ColSky"), sm().skyColor);
    EXPECT_EQ(globals.getVector("_ColHor"), sm().horizonColor);
    EXPECT_EQ(globals.getVector("_ColGrn"), sm().groundColor);
    // The fallback of -1 tells a global that was never set from one that was set to 0.
    EXPECT_EQ(globals.getFloat("_ShadowHardness", -1.0f), sm().shadowHardness);
    EXPECT_EQ(globals.getFloat("_S_Atten", -1.0f), sm().attenuation);
    // The environment colour is the plain mean of the three lights, compared exactly, so the
    // game's sum has to agree with this one to the last bit.
    const glm::vec4 env = (sm().skyColor + sm().horizonColor + sm().groundColor) / 3.0f;
    EXPECT_EQ(globals.getVector("_ColEnv"), env);
    // With time frozen no physics moves the ball after it is placed, so the published position can
    // be compared exactly.
    sm().pause();
    ball().setPosition({1.5f, 2.5f, 3.5f});
    frames(1);  // also while paused
    EXPECT_EQ(globals.getVector("_PlayerPos"), glm::vec4(1.5f, 2.5f, 3.5f, 0.0f));
}

// The bound itself is still alive: at dieHeight the run goes on, 0.001 lower it ends. The ball is
// kinematic because gravity would otherwise pull it under the bound within the first step.
TEST_F(StateMachine, OnlyAHeightStrictlyBelowTheDeathHeightEndsTheRun) {
    auto* body = ball().gameObject().getComponent<engine::Rigidbody>();
    body->setKinematic(true);  // hold the ball where the test puts it
    ball().setPosition({0, sm().dieHeight, 5});
    world.steps(1);
    EXPECT_EQ(sm().gameState, game::GameState::Game);
    ball().setPosition({0, sm().dieHeight - 0.001f, 5});
    // Taken before the step that ends the run. Both earlier positions have z at 5, so the later
    // jump to 500 is the distance that would show if scoring went on.
    const float score = game::RunState::of(*world.engine).main<game::GameManager>()->score;
    world.steps(1);
    EXPECT_EQ(sm().gameState, game::GameState::GameOver);
    EXPECT_EQ(timeScale(), 1.0f);  // the ball keeps falling
    ball().setPosition({0, sm().dieHeight - 0.001f, 500});
    world.steps(1);
    EXPECT_EQ(game::RunState::of(*world.engine).main<game::GameManager>()->score, score);  // no score after game over
}

// The same fall that ends a run in play, here 5 units under the bound, is ignored in both frozen
// states.
TEST_F(StateMachine, FallingWhilePausedOrCountingDownEndsNothing) {
    auto* body = ball().gameObject().getComponent<engine::Rigidbody>();
    body->setKinematic(true);
    sm().pause();
    ball().setPosition({0, sm().dieHeight - 5.0f, 0});
    world.steps(1);
    EXPECT_EQ(sm().gameState, game::GameState::Paused);
    sm().resume();
    world.steps(1);
    EXPECT_EQ(sm().gameState, game::GameState::Resuming);
}

// The blend rises by 0.125 a frame and falls at half that rate, 0.0625. Four paused frames give
// 0.5, seven frames of count-down leave 0.0625, and the eighth reaches 0 and returns to play. Both
// directions run on real time, as the time scale is 0 throughout.
TEST_F(StateMachine, ShortPauseResumesAfterTwiceItsLengthOfRealTime) {
    const auto stepsBefore = world.engine->time().physicsStepCount();
    sm().pause();
    EXPECT_EQ(sm().gameState, game::GameState::Paused);
    EXPECT_EQ(timeScale(), 0.0f);
    frames(4);  // half a second
    EXPECT_FLOAT_EQ(sm().pauseTimer, 0.5f);
    EXPECT_EQ(world.engine->time().physicsStepCount(), stepsBefore);  // time is frozen
    sm().resume();
    EXPECT_EQ(sm().gameState, game::GameState::Resuming);
    frames(7);
    EXPECT_EQ(sm().gameState, game::GameState::Resuming);
    EXPECT_EQ(timeScale(), 0.0f);
    frames(1);  // one second after the resume
    EXPECT_EQ(sm().gameState, game::GameState::Game);
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_EQ(sm().pauseTimer, 0.0f);
}

// Twelve frames would give 1.5 without the limit. From 1.0 the count-down needs 16 frames of
// 0.0625, so after 15 it is still running.
TEST_F(StateMachine, PauseBlendStopsAtOneAndTheFullCountDownTakesTwoSeconds) {
    sm().pause();
    frames(12);
    EXPECT_EQ(sm().pauseTimer, 1.0f);
    sm().resume();
    frames(15);
    EXPECT_EQ(sm().gameState, game::GameState::Resuming);
    frames(1);
    EXPECT_EQ(sm().gameState, game::GameState::Game);
}

TEST_F(StateMachine, PausingDuringTheCountDownKeepsTheBlend) {
    sm().pause();
    frames(8);
    sm().resume();
    frames(4);  // 1 - 4 * 0.0625
    EXPECT_FLOAT_EQ(sm().pauseTimer, 0.75f);
    sm().pause();
    EXPECT_EQ(sm().gameState, game::GameState::Paused);
    EXPECT_FLOAT_EQ(sm().pauseTimer, 0.75f);
    frames(1);
    EXPECT_FLOAT_EQ(sm().pauseTimer, 0.875f);  // rises again from where it was
    // From 0.875 the count-down takes 14 frames: 13 leave 0.0625, and one more ends it.
    sm().resume();
    frames(13);
    EXPECT_EQ(sm().gameState, game::GameState::Resuming);
    frames(1);
    EXPECT_EQ(sm().gameState, game::GameState::Game);
}

TEST_F(StateMachine, RetryStartsAFreshSceneAtFullSpeedFromEveryState) {
    // All three rounds share one world, so the second and third start from the scene that the
    // retry before them made.
    for (game::GameState from : {game::GameState::GameOver, game::GameState::Paused, game::GameState::Resuming}) {
        world.steps(200);  // a stretch of course, and shifts of the floating origin
        if (from == game::GameState::GameOver) {
            ball().setPosition({0, sm().dieHeight - 1.0f, 40});
            world.steps(1);
        } else {
            // Three frames bring the blend to 0.375. No frame follows resume(), so the count-down
            // cannot finish before the retry.
            sm().pause();
            frames(3);
            if (from == game::GameState::Resuming) sm().resume();
        }
        ASSERT_EQ(sm().gameState, from);
        // Raised well above the 0.1 of a new run, so that a value carried over the retry would
        // fail the check for less than 0.2 below.
        game::RunState::of(*world.engine).main<game::GameManager>()->gameDifficulty = 0.4f;
        // These references do not keep their objects alive: they turn false once the old scene is
        // destroyed. They must be taken before retry(), because sm() and ball() find the new
        // objects afterwards.
        const engine::Ref<SceneManager> before(&sm());
        const engine::Ref<engine::Transform> oldBall(&ball());
        sm().retry();
        frames(1);  // the scene comes again at the end of the frame, and starts in the next
        frames(1);
        EXPECT_FALSE(before) << "from " << static_cast<int>(from);
        EXPECT_FALSE(oldBall) << "from " << static_cast<int>(from);
        EXPECT_EQ(sm().gameState, game::GameState::Game) << "from " << static_cast<int>(from);
        EXPECT_EQ(timeScale(), 1.0f) << "from " << static_cast<int>(from);
        EXPECT_NEAR(ball().position().z, sm().playerStartPos.z, 0.5f);
        EXPECT_LT(game::RunState::of(*world.engine).main<game::GameManager>()->gameDifficulty, 0.2f);  // from the start again
        EXPECT_LT(game::RunState::of(*world.engine).offsetSum.z, 1.0f);
        EXPECT_FALSE(game::RunState::of(*world.engine).main<game::PlatformManager>()->bestScoreSignInstantiated);
    }
}

}  // namespace
