// The menus in the real game scene: the buttons drive the state machine, a fall opens the
// game-over panel once, and a retry comes back to play.
#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/null_audio_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/input/sdl_events.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "game/audio/audio_manager.h"
#include "game/core/game_manager.h"
#include "game/core/run_state.h"
#include "game/player/game_camera.h"
#include "game/player/joystick.h"
#include "game/player/player.h"
#include "game/run/scene_manager.h"
#include "game/ui/game_menu_manager.h"
#include "game/ui/main_menu_manager.h"
#include "game/ui/menu_navigator.h"
#include "ui_world.h"

using game::GameManager;
using game::SceneManager;

namespace {

class MeadowMenus : public ::testing::Test {
protected:
    MeadowMenus() {
        world.engine->loadSceneNow("Meadow");
        world.run(0.5, 1.0 / 60.0);
        game = game::RunState::of(*world.engine).main<game::GameManager>().get();
    }
    void press(const std::string& path) {
        world.find("Interface/Canvas/" + path).getComponent<engine::Button>()->press();
    }
    bool shown(const std::string& path) const {
        engine::GameObject* o = world.engine->scene().find("Interface/Canvas/" + path);
        return o && o->activeInHierarchy();
    }
    void fall() {
        game::RunState::of(*world.engine).main<game::Player>()->transform().setPosition({0.0f, scene()->dieHeight - 5.0f, 0.0f});
        world.engine->runPhysicsStep();
    }
    // A finger down and up on the middle of an element, through the interface's event routing.
    void tap(const std::string& path) {
        auto& rt = world.find("Interface/Canvas/" + path).rectTransform<engine::RectTransform>();
        engine::UiSystem& ui = *world.engine->scene().system<engine::UiSystem>();
        ui.updateLayout();
        const glm::vec2 at = engine::localPointToScreenPoint(rt.localToWorldMatrix(), ui.rectOf(rt).center());
        ui.pointerDown(0, at);
        ui.pointerUp(0, at);
    }
    // One frame in which a key goes down, as the app's loop feeds it.
    void keyFrame(SDL_Keycode code) {
        engine::Input& input = engine::Input::of(*world.engine);
        input.beginFrame();
        input.handleEvent(engine::sdl_events::key(SDL_KEYDOWN, code));
        world.engine->runFrame(1.0 / 60.0);
        input.beginFrame();
        input.handleEvent(engine::sdl_events::key(SDL_KEYUP, code));
    }
    bool clickHeard() {
        auto& backend = static_cast<engine::NullAudioBackend&>(world.audio->backend());
        for (const engine::VoiceOutput& voice : backend.heard())
            if (voice.clip == game::RunState::of(*world.engine).main<game::AudioManager>()->clickSound) return true;
        return false;
    }

    uitest::World world;
    // The live one: a retry brings a fresh scene.
    SceneManager* scene() const { return game::RunState::of(*world.engine).main<game::SceneManager>().get(); }
    GameManager* game = nullptr;
};

TEST_F(MeadowMenus, PauseFreezesTimeAndResumeCountsBackToPlay) {
    ASSERT_NE(scene(), nullptr);
    press("HUD/PauseButton");
    EXPECT_EQ(scene()->gameState, game::GameState::Paused);
    EXPECT_FLOAT_EQ(world.engine->time().timeScale(), 0.0f);
    EXPECT_TRUE(shown("PauseMenu"));
    world.run(1.2, 1.0 / 60.0);
    press("PauseMenu/Card/ResumeButton");
    EXPECT_EQ(scene()->gameState, game::GameState::Resuming);
    EXPECT_TRUE(shown("PauseTimer"));
    world.run(0.2, 1.0 / 60.0);
    EXPECT_EQ(world.find("Interface/Canvas/PauseTimer").getComponent<engine::UiText>()->text, "3");
    world.run(2.0, 1.0 / 60.0);
    EXPECT_EQ(scene()->gameState, game::GameState::Game);
    EXPECT_FALSE(shown("PauseTimer"));
    EXPECT_TRUE(shown("HUD"));
}

TEST_F(MeadowMenus, AFallOpensTheGameOverPanelAndRetryPlaysAgain) {
    game->addGem(5);  // a balance banked and stored earlier
    game->gems = 2;
    fall();
    EXPECT_EQ(scene()->gameState, game::GameState::GameOver);
    EXPECT_TRUE(shown("GameOverMenu"));
    EXPECT_FALSE(shown("HUD"));
    EXPECT_EQ(game->earnedGems, 7);
    EXPECT_EQ(world.stats->figures.value("runs", 0), 1);
    world.run(1.0, 1.0 / 60.0);
    press("GameOverMenu/Card/RetryButton");
    world.run(0.1, 1.0 / 60.0);
    EXPECT_EQ(scene()->gameState, game::GameState::Game);
    EXPECT_TRUE(shown("HUD"));
    EXPECT_FALSE(shown("GameOverMenu"));
    EXPECT_EQ(game->earnedGems, 7);
    EXPECT_EQ(world.store->getInt("EarnedGems", -1), 7);
    EXPECT_EQ(world.stats->figures.value("runs", 0), 1);
}

TEST_F(MeadowMenus, KeysWorkThePausePanelButNeverTheHudDuringPlay) {
    auto* navigator = world.find("Interface").getComponent<game::MenuNavigator>();
    ASSERT_NE(navigator, nullptr);
    world.pressKey(SDLK_DOWN);  // steers in the tilt scheme: no focus on the HUD
    EXPECT_EQ(navigator->focused(), nullptr);
    press("HUD/PauseButton");
    world.pressKey(SDLK_DOWN);
    ASSERT_NE(navigator->focused(), nullptr);
    EXPECT_EQ(navigator->focused()->name(), "ResumeButton");  // the focus starts at the top
    world.pressKey(SDLK_DOWN);
    EXPECT_EQ(navigator->focused()->name(), "RetryButton");
    world.pressKey(SDLK_UP);
    world.pressKey(SDLK_RETURN);
    EXPECT_EQ(scene()->gameState, game::GameState::Resuming);
    world.engine->runFrame(1.0 / 60.0);
    EXPECT_EQ(navigator->focused(), nullptr);
    EXPECT_FALSE(navigator->focusFrame->activeSelf());
}

TEST_F(MeadowMenus, AJumpThatLandsOnTheGameOverPanelDoesNotRetryTheRunUnseen) {
    engine::Input& input = engine::Input::of(*world.engine);
    // Space goes down in the very frame the ball falls out: the panel opens and must stay.
    input.beginFrame();
    input.handleEvent(engine::sdl_events::key(SDL_KEYDOWN, SDLK_SPACE));
    game::RunState::of(*world.engine).main<game::Player>()->transform().setPosition({0.0f, scene()->dieHeight - 5.0f, 0.0f});
    world.engine->runFrame(0.03);
    ASSERT_TRUE(shown("GameOverMenu"));
    world.run(0.1, 1.0 / 60.0);
    // Enter while that jump is still held: not yet.
    keyFrame(SDLK_RETURN);
    EXPECT_EQ(scene()->gameState, game::GameState::GameOver);
    EXPECT_TRUE(shown("GameOverMenu"));
    // Let go; a press after the panel opened retries.
    input.beginFrame();
    input.handleEvent(engine::sdl_events::key(SDL_KEYUP, SDLK_SPACE));
    world.engine->runFrame(1.0 / 60.0);
    EXPECT_EQ(scene()->gameState, game::GameState::GameOver);
    keyFrame(SDLK_SPACE);
    EXPECT_FALSE(shown("GameOverMenu")) << "retried";

    // Held from before the fall, a second key counts once the panel has shown for a moment.
    input.beginFrame();
    input.handleEvent(engine::sdl_events::key(SDL_KEYDOWN, SDLK_SPACE));
    world.engine->runFrame(1.0 / 60.0);
    fall();
    world.engine->runFrame(1.0 / 60.0);
    ASSERT_TRUE(shown("GameOverMenu"));
    keyFrame(SDLK_RETURN);
    EXPECT_EQ(scene()->gameState, game::GameState::GameOver);
    world.run(game::FreshPress::kSettleSeconds, 1.0 / 60.0);
    keyFrame(SDLK_RETURN);
    EXPECT_FALSE(shown("GameOverMenu")) << "retried";
}

TEST_F(MeadowMenus, MainMenuFromThePausePanelBanksAndLandsOnTheMainMenu) {
    game->gems = 3;
    press("HUD/PauseButton");
    press("PauseMenu/Card/MainMenuButton");
    world.engine->runFrame(1.0 / 60.0);  // the scene changes at the end of this frame
    world.run(0.2, 1.0 / 60.0);
    EXPECT_EQ(world.engine->scene().buildIndex(), 0);
    EXPECT_EQ(world.engine->scene().name(), "MainMenu");
    EXPECT_EQ(game::RunState::of(*world.engine).main<game::GameManager>().get(), game);  // the singletons live on
    EXPECT_EQ(game->earnedGems, 3);
    EXPECT_FLOAT_EQ(world.engine->time().timeScale(), 1.0f);
    ASSERT_TRUE(game::RunState::of(*world.engine).main<game::MainMenuManager>());
    EXPECT_EQ(game::RunState::of(*world.engine).main<game::MainMenuManager>()->currentMenu(), game::MainMenuScreen::Home);

    // The next run starts afresh and the banked gems are not banked twice.
    game::RunState::of(*world.engine).main<game::MainMenuManager>()->startGame("Meadow");
    world.run(0.3, 1.0 / 60.0);
    ASSERT_TRUE(game::RunState::of(*world.engine).main<game::SceneManager>());
    EXPECT_EQ(game::RunState::of(*world.engine).main<game::SceneManager>()->gameState, game::GameState::Game);
    EXPECT_EQ(game->gems, 0);
    EXPECT_EQ(game->earnedGems, 3);
    EXPECT_TRUE(shown("HUD"));
    EXPECT_FALSE(shown("PauseMenu"));
}

TEST_F(MeadowMenus, TheCameraOpensThreeUnitsAboveTheBallWhateverTheOrderOfTheStartHooks) {
    // The camera sits before the scene manager in the scene file: its start hook runs first.
    world.engine->loadSceneNow("Meadow");
    world.engine->runFrame(1.0 / 60.0);
    const glm::vec3 ball = game::RunState::of(*world.engine).main<game::Player>()->transform().position();
    const glm::vec3 camera = game::RunState::of(*world.engine).main<game::GameCamera>()->transform().position();
    EXPECT_LT(glm::distance(camera, ball + glm::vec3(0.0f, 3.0f, 0.0f)), 0.05f);
}

TEST_F(MeadowMenus, ButtonsThatCloseTheirOwnPanelStillClick) {
    // The order matters, as each tap brings up the button after it: pause opens the pause panel,
    // settings replaces it, done returns to it, and resume closes it.
    for (const char* button : {"HUD/PauseButton", "PauseMenu/Card/SettingsButton", "SettingsMenu/Card/DoneButton",
                               "PauseMenu/Card/ResumeButton"}) {
        SCOPED_TRACE(button);
        world.run(0.5, 1.0 / 60.0);  // the click before has died away
        // A click still sounding from the round before would make the last check pass without
        // proving anything.
        ASSERT_FALSE(clickHeard());
        ASSERT_TRUE(shown(button));
        tap(button);
        EXPECT_FALSE(shown(button));
        // The button is already inactive when this frame runs, so the click must not depend on the
        // button's own object staying active.
        world.engine->runFrame(1.0 / 60.0);
        EXPECT_TRUE(clickHeard());
    }
}

TEST_F(MeadowMenus, LeavingAPausedRunForTheMenuGivesTheSoundBack) {
    engine::Ref<SceneManager> paused = scene();
    press("HUD/PauseButton");
    EXPECT_TRUE(world.audio->listenerPaused());
    press("PauseMenu/Card/MainMenuButton");
    world.run(0.2, 1.0 / 60.0);
    EXPECT_FALSE(paused);  // the run's scene is gone, whatever scene came instead
    EXPECT_FALSE(world.audio->listenerPaused());
    world.run(3.0, 1.0 / 60.0);
    ASSERT_TRUE(game::RunState::of(*world.engine).main<game::AudioManager>());
    EXPECT_TRUE(game::RunState::of(*world.engine).main<game::AudioManager>()->bgMusic->isPlaying());
}

TEST_F(MeadowMenus, TheGameOverPanelAnswersEnterSpaceAndEscape) {
    for (SDL_Keycode retryKey : {SDLK_RETURN, SDLK_SPACE}) {
        fall();
        world.run(0.3, 1.0 / 60.0);
        ASSERT_TRUE(shown("GameOverMenu"));
        keyFrame(retryKey);
        world.run(0.2, 1.0 / 60.0);
        EXPECT_EQ(scene()->gameState, game::GameState::Game);
        EXPECT_FALSE(shown("GameOverMenu"));
        EXPECT_TRUE(shown("HUD"));
        // Space also jumps in play, but the key that retried does not throw the ball up.
        EXPECT_LT(game::RunState::of(*world.engine).main<game::Player>()->transform().position().y, scene()->playerStartPos.y + 0.2f);
    }
    fall();
    world.run(0.3, 1.0 / 60.0);
    engine::Ref<SceneManager> over = scene();
    keyFrame(SDLK_ESCAPE);
    world.run(0.1, 1.0 / 60.0);
    EXPECT_FALSE(over);  // off to the main menu
    EXPECT_FLOAT_EQ(world.engine->time().timeScale(), 1.0f);
}

TEST_F(MeadowMenus, AStickHeldThroughTheFallIsFreeAfterRetry) {
    engine::Input& input = engine::Input::of(*world.engine);
    auto frame = [&](const std::function<void()>& events = [] {}) {
        input.beginFrame();
        events();
        world.engine->runFrame(1.0 / 60.0);
    };
    game::Joystick& stick = *world.find("Interface/Canvas/HUD/JoystickControls/Joystick").getComponent<game::Joystick>();
    const glm::vec2 centre(stick.baseRect->position());
    int finger = -1;
    frame([&] { finger = input.injectTouchDown(centre); });
    frame([&] { input.injectTouchMove(finger, centre + glm::vec2(200.0f, 0.0f)); });
    ASSERT_EQ(stick.fingerID, finger);
    ASSERT_GT(stick.xValue, 0.5f);
    fall();
    for (int i = 0; i < 30; ++i) frame();
    ASSERT_TRUE(shown("GameOverMenu"));
    frame([&] { input.injectTouchUp(finger); });  // let go over the game-over panel
    frame();
    press("GameOverMenu/Card/RetryButton");
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_EQ(scene()->gameState, game::GameState::Game);
    // The retried run's own stick (the scene came again).
    const game::Joystick& fresh = *world.find("Interface/Canvas/HUD/JoystickControls/Joystick").getComponent<game::Joystick>();
    EXPECT_EQ(fresh.fingerID, -1);
    EXPECT_FLOAT_EQ(fresh.xValue, 0.0f);
    EXPECT_NEAR(game::RunState::of(*world.engine).main<game::Player>()->transform().position().x, scene()->playerStartPos.x, 0.05f) << "no roll off the start";
}

}  // namespace

namespace {

TEST_F(MeadowMenus, ThePauseMenuSaysWhenProgressIsNotSaved) {
    press("HUD/PauseButton");
    EXPECT_TRUE(shown("PauseMenu"));
    // With the normal store the note stays hidden, so its appearance below comes from the swapped
    // store.
    EXPECT_FALSE(shown("PauseMenu/Card/UnsavedNote"));
    press("PauseMenu/Card/ResumeButton");
    // Lets the resume countdown finish, so that the pause button works from play again.
    world.run(3.0, 1.0 / 60.0);
    // As when the data folder could not be written at start-up.
    world.engine->setService(std::shared_ptr<engine::PreferenceStore>(engine::PreferenceStore::unsaved()));
    // The store changed between two openings of the same panel, so the note has to be decided
    // afresh on opening and not once at load.
    press("HUD/PauseButton");
    EXPECT_TRUE(shown("PauseMenu/Card/UnsavedNote"));
}

}  // namespace
