// The game camera (opening move, follow, pause pull-back, game-over levelling) and the blur's
// reduced picture.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "game/core/run_state.h"
#include "game/effects/blur_effect.h"
#include "game/player/game_camera.h"
#include "game/player/player.h"
#include "game/run/scene_manager.h"
#include "player_world.h"

namespace {

using game::GameCamera;
using game::SceneManager;

// Gives the camera the two things it reads, a run state and a ball, with both under the test's
// control. The ball is kinematic and goes where placeBall puts it, while gameState and pauseTimer
// are written by hand. Tests then run physics steps for play and game over, or frames for the
// pause, and compare the camera's pose with the ball's.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The state machine as the camera reads it, without the rest of a game scene.
        stateHolder = engine::GameObject::create("SceneManager");
        state = &stateHolder->addComponent<SceneManager>();
        // The camera follows the run this conductor holds, outside any scene.
        game::RunState::of(world.engine()).setConductor(*state, *state);
        ball = world.spawn("Prefabs/Players/SKIN_earth").getComponent<game::Player>();
        world.physicsSteps(1);
        ball->rb->setKinematic(true);
        placeBall({0.0f, 1.0f, 0.0f});
        // Spawned last, so that the conductor and the placed ball are already there when the
        // camera comes alive.
        cameraObject = &world.spawn("Scene/Camera");
        camera = cameraObject->getComponent<GameCamera>();
        ASSERT_NE(camera, nullptr);
    }
    void placeBall(const glm::vec3& p) {
        // Both are written: the transform so that the new place can be read at once, the body so
        // that the next step does not bring the old one back.
        ball->rb->setPosition(p);
        ball->transform().setPosition(p);
    }
    glm::vec3 ballPos() const { return ball->transform().position(); }
    glm::vec3 position() const { return camera->transform().position(); }
    glm::vec3 forward() const { return camera->transform().forward(); }
    float fov() const { return cameraObject->getComponent<engine::Camera>()->fieldOfView; }
    bool blurOn() const { return cameraObject->getComponent<game::BlurEffect>()->enabled(); }

    player_test::PlayerWorld world;
    // This object lives outside the scene, so the fixture owns it; the plain pointers below own
    // nothing.
    std::unique_ptr<engine::GameObject> stateHolder;
    SceneManager* state = nullptr;
    game::Player* ball = nullptr;
    engine::GameObject* cameraObject = nullptr;
    GameCamera* camera = nullptr;
};

TEST_F(CameraTest, OpensStraightAboveTheBallAndEndsTrailingIt) {
    world.physicsSteps(1);
    EXPECT_EQ(game::RunState::of(world.engine()).main<game::GameCamera>().get(), camera);
    // One step has already moved the camera a little, hence the loose tolerance. With the ball at
    // (0, 1, 0) the opening place is (0, 4, 0).
    EXPECT_LT(glm::distance(position(), ballPos() + glm::vec3(0.0f, 3.0f, 0.0f)), 0.05f);
    EXPECT_LT(forward().y, -0.99f);
    EXPECT_FALSE(blurOn());
    EXPECT_FLOAT_EQ(fov(), camera->gameFOV);
    world.physicsSteps(100);  // two seconds of play (and a step for the rounding of the sum)
    EXPECT_FLOAT_EQ(camera->startAnim, 0.0f);
    // The target place is exact once the opening is over, (0, 3, -3) for this ball, while the
    // camera itself glides after it. That is why its own position is checked only after many more
    // steps.
    EXPECT_LT(glm::distance(camera->targetPos, ballPos() + glm::vec3(0.0f, 2.0f, -3.0f)), 1e-4f);
    world.physicsSteps(400);
    EXPECT_LT(glm::distance(position(), ballPos() + camera->offset), 0.01f);
    EXPECT_GT(glm::dot(forward(), glm::normalize(ballPos() - position())), 0.999f);
}

TEST_F(CameraTest, NeverSinksBelowMinYWhileTheBallFalls) {
    world.physicsSteps(120);
    for (int i = 0; i < 200; ++i) {
        // Each step takes the ball 0.3 down and 0.1 forward, so in 200 steps it drops 60 units,
        // from y 1 to y -59.
        placeBall(ballPos() - glm::vec3(0.0f, 0.3f, -0.1f));
        world.physicsSteps(1);
        ASSERT_GE(position().y, camera->minY - 1e-4f) << "step " << i;
    }
}

TEST_F(CameraTest, AfterGameOverItStaysAndLevelsOut) {
    world.physicsSteps(150);
    state->gameState = game::GameState::GameOver;
    camera->enableFilter(true);
    const glm::vec3 stayed = position();
    world.physicsSteps(300);
    EXPECT_LT(glm::distance(position(), stayed), 1e-5f);
    EXPECT_GT(forward().z, 0.99f);
    EXPECT_NEAR(camera->transform().up().y, 1.0f, 0.02f);
    EXPECT_NEAR(camera->gameOverBlend, 301 * world.engine().time().fixedDeltaTime(), 0.05f);
    EXPECT_TRUE(blurOn());
}

TEST_F(CameraTest, PausePullsBackAndZoomsWithTheSmoothedBlend) {
    world.physicsSteps(150);
    const glm::vec3 playPos = position(), view = forward();
    camera->pause();
    EXPECT_TRUE(blurOn());
    // With time stopped the pause has to move the camera on frames, driven by pauseTimer, which
    // the test sets itself.
    world.engine().time().setTimeScale(0.0f);
    state->gameState = game::GameState::Paused;
    struct Case {
        float timer, blend;
    };
    // The blend is 3t² - 2t³ with t held to at most 1. For t = 0.25 that is 0.1875 - 0.03125 =
    // 0.15625, and 1.7 counts as 1. At blend 0.5 the camera stands 1.5 units back with a field of
    // view of 45.
    const Case cases[] = {{0.0f, 0.0f}, {0.25f, 0.15625f}, {0.5f, 0.5f}, {1.0f, 1.0f}, {1.7f, 1.0f}};
    for (const Case& c : cases) {
        state->pauseTimer = c.timer;
        world.frames(1);
        EXPECT_NEAR(camera->pauseState, c.blend, 1e-5f) << c.timer;
        EXPECT_LT(glm::distance(position(), playPos - view * 3.0f * c.blend), 1e-4f) << c.timer;
        EXPECT_NEAR(fov(), 60.0f - 30.0f * c.blend, 1e-3f) << c.timer;
    }
    // Back: the count-down's frames bring it to where play left it.
    state->gameState = game::GameState::Resuming;
    state->pauseTimer = 0.0f;
    world.frames(1);
    EXPECT_LT(glm::distance(position(), playPos), 1e-4f);
    camera->resume();
    EXPECT_FALSE(blurOn());
    EXPECT_FLOAT_EQ(fov(), 60.0f);
}

TEST_F(CameraTest, RetryRestoresTheFieldOfViewAndRestartsTheOpeningMove) {
    world.physicsSteps(200);
    state->gameState = game::GameState::GameOver;
    camera->enableFilter(true);
    world.physicsSteps(30);
    placeBall({2.0f, 1.0f, 4.0f});
    // A value that is neither the old 60 nor the new 50, so the check after the retry shows that
    // the field of view was really set again.
    cameraObject->getComponent<engine::Camera>()->fieldOfView = 33.0f;
    camera->setGameFOV(50.0f);
    camera->retry();
    EXPECT_FLOAT_EQ(fov(), 50.0f);
    EXPECT_FLOAT_EQ(camera->startAnim, 1.0f);
    EXPECT_FLOAT_EQ(camera->gameOverBlend, 0.0f);
    EXPECT_FALSE(blurOn());
    // No step runs after the retry, so the camera must jump there within the call: the ball at (2,
    // 1, 4) puts it at (2, 4, 4).
    EXPECT_LT(glm::distance(position(), ballPos() + glm::vec3(0.0f, 3.0f, 0.0f)), 1e-4f);
    EXPECT_LT(forward().y, -0.999f);
}

// Records the size of the picture an image effect after the blur is given.
class PictureProbe : public engine::Behaviour {
public:
    glm::ivec2 seen{0};
    bool wantsRenderImage() const override { return true; }
    void onRenderImage(engine::RenderTexture& source, engine::RenderTexture&) override {
        seen = {source.width(), source.height()};
    }
};

TEST(Blur, WorksOnATenthOfTheScreenInWholePixels) {
    struct Case {
        glm::ivec2 screen, reduced;
    };
    // Fractions are cut off: 1925 / 10 gives 192 and 1083 / 10 gives 108. A 7 by 5 screen would
    // come out as zero, so each side is held to at least one pixel.
    const Case cases[] = {{{1920, 1080}, {192, 108}}, {{1925, 1083}, {192, 108}}, {{1280, 720}, {128, 72}}, {{7, 5}, {1, 1}}};
    for (const Case& c : cases) {
        player_test::PlayerWorld world;
        // The size source is set before the camera is spawned, because the textures are already
        // checked right after the spawn, with no frame in between.
        world.render().setScreenSizeSource([s = c.screen] { return s; });
        engine::GameObject& object = world.spawn("Scene/Camera");
        auto* blur = object.getComponent<game::BlurEffect>();
        ASSERT_NE(blur, nullptr);
        EXPECT_EQ(blur->renderW, c.reduced.x) << c.screen.x;
        EXPECT_EQ(blur->renderH, c.reduced.y) << c.screen.y;
        for (const auto& texture : {blur->targetTexture, blur->passTexture1, blur->passTexture2}) {
            ASSERT_NE(texture, nullptr);
            EXPECT_EQ(texture->width(), c.reduced.x);
            EXPECT_EQ(texture->height(), c.reduced.y);
            EXPECT_EQ(texture->depthBits(), 24);
        }
        EXPECT_FLOAT_EQ(blur->screenRect.width, static_cast<float>(c.screen.x));
        EXPECT_FLOAT_EQ(blur->screenRect.height, static_cast<float>(c.screen.y));
        for (const auto& pass : {blur->pass1, blur->pass2}) {
            ASSERT_NE(pass, nullptr);
            EXPECT_FLOAT_EQ(pass->getFloat("_Width"), static_cast<float>(c.reduced.x));
            EXPECT_FLOAT_EQ(pass->getFloat("_Height"), static_cast<float>(c.reduced.y));
        }
    }
}

TEST(Blur, OnlyWhileEnabledDoesTheCameraDrawSmall) {
    player_test::PlayerWorld world;
    world.render().setScreenSizeSource([] { return glm::ivec2(1920, 1080); });
    engine::GameObject& object = world.spawn("Scene/Camera");
    // Added after the prefab's own components, so the probe comes behind the blur and is handed
    // the picture in the size the camera drew.
    auto& probe = object.addComponent<PictureProbe>();
    auto* blur = object.getComponent<game::BlurEffect>();
    auto* camera = object.getComponent<engine::Camera>();
    world.frames(1);  // the game camera switches the blur off at its start
    EXPECT_FALSE(blur->enabled());
    EXPECT_EQ(probe.seen, glm::ivec2(1920, 1080));
    blur->setEnabled(true);
    world.frames(1);
    EXPECT_EQ(probe.seen, glm::ivec2(192, 108));
    EXPECT_EQ(camera->targetTexture(), nullptr);  // the screen again once the frame is drawn
    blur->setEnabled(false);
    world.frames(1);
    EXPECT_EQ(probe.seen, glm::ivec2(1920, 1080));
}

}  // namespace
