// SCRATCH (deleted before hand-off): pictures of the pause and game-over blur.
#include <gtest/gtest.h>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/window.h"
#include "engine/render/render_setup.h"
#include "game/core/scene_manager.h"
#include "game/player/autopilot.h"
#include "game/register.h"
#include "game/ui/game_menu_manager.h"

TEST(ZzScratch, Shots) {
    // Without G3_SHOTS in the environment the test is skipped before an engine or window is made.
    if (!std::getenv("G3_SHOTS")) GTEST_SKIP();
    game::registerAll();
    engine::Engine engine(engine::Content::fromSearchPath(TUMBLEWAY_CONTENT_DIRS));
    // The folder is a fixed path and is not emptied here, so whatever an earlier run left in it is
    // still there.
    std::filesystem::create_directories("/tmp/g3shotdata");
    engine.setService(std::make_shared<engine::PreferenceStore>("/tmp/g3shotdata"));
    auto& input = engine.setService(std::make_shared<engine::Input>());
    engine.setService(std::shared_ptr<engine::AudioSystem>(engine::AudioSystem::create(false)));
    engine::WindowOptions options;
    options.offscreen = true;
    auto window = engine::Window::create(options);
    ASSERT_TRUE(window);
    engine::attachRenderer(engine, window.get());
    engine.loadSceneNow("Meadow");
    game::enableAutopilot(engine);
    // Each frame advances exactly 1/60 s, so frame counts stand for time: 60 frames are one
    // second. The 20 and 280 frames below put the second picture at 5 s.
    auto frames = [&](int n) { for (int i = 0; i < n; ++i) { input.beginFrame(); engine.runFrame(1.0 / 60.0); } };
    frames(20);
    engine::saveScreenshot(engine, "/work/scratch/g3/shots/start.png");
    frames(280);
    engine::saveScreenshot(engine, "/work/scratch/g3/shots/play.png");
    game::GameMenuManager::Main->Pause();
    frames(30);
    // Taken half a second after Pause; the next picture follows one second later.
    engine::saveScreenshot(engine, "/work/scratch/g3/shots/pause_half.png");
    frames(60);
    engine::saveScreenshot(engine, "/work/scratch/g3/shots/paused.png");
    game::GameMenuManager::Main->Resume();
    frames(200);
    while (game::SceneManager::Main->gameState != game::SceneManager::GAME_OVER && engine.time().frameCount() < 20000) frames(1);
    // The wait above also ends once the frame count reaches 20000, so a run that does not end
    // cannot hang the test.
    frames(50);
    engine::saveScreenshot(engine, "/work/scratch/g3/shots/gameover.png");
    frames(100);
    engine::saveScreenshot(engine, "/work/scratch/g3/shots/retried.png");
}
