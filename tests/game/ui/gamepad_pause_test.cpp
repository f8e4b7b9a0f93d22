// A gamepad unplugged in the middle of a run pauses it, like losing the window's focus.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "game/core/run_state.h"
#include "game/run/scene_manager.h"
#include "ui_world.h"

namespace {

using game::SceneManager;

// Hand-made SDL events stand in for the gamepad, so no device is needed.
TEST(GamepadPause, UnpluggingTheGamepadPausesTheRun) {
    uitest::World world;
    world.engine->loadSceneNow("Meadow");
    world.run(0.5, 1.0 / 60.0);
    SceneManager* scene = game::RunState::of(*world.engine).main<game::SceneManager>().get();
    ASSERT_NE(scene, nullptr);
    engine::Input& input = *world.engine->service<engine::Input>();

    SDL_Event steer{};
    steer.type = SDL_CONTROLLERAXISMOTION;
    steer.caxis.which = 4;
    steer.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    // Almost a full push, as the axis reaches -32768. It comes from device 4, the same id that the
    // removal below carries.
    steer.caxis.value = -32000;
    input.beginFrame();
    input.handleEvent(steer);
    world.engine->runFrame(1.0 / 60.0);
    // The run has to be in play before the removal, or the pause found later would prove nothing.
    ASSERT_EQ(scene->gameState, game::GameState::Game);

    SDL_Event unplugged{};
    unplugged.type = SDL_CONTROLLERDEVICEREMOVED;
    unplugged.cdevice.which = 4;
    // Each event gets its own input frame, begun before the event and followed by an engine frame
    // that acts on it.
    input.beginFrame();
    input.handleEvent(unplugged);
    world.engine->runFrame(1.0 / 60.0);
    EXPECT_EQ(scene->gameState, game::GameState::Paused);
    engine::GameObject* panel = world.engine->scene().find("Interface/Canvas/PauseMenu");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->activeInHierarchy());
}

}  // namespace
