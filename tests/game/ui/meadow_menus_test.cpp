// The menus in the real game scene: the buttons drive the state machine, a fall opens the
// game-over panel once, and a retry comes back to play.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "game/core/game_manager.h"
#include "game/core/scene_manager.h"
#include "game/player/player.h"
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
        scene = SceneManager::Main.get();
        game = GameManager::Instance.get();
    }
    void press(const std::string& path) {
        world.find("Interface/Canvas/" + path).getComponent<engine::Button>()->press();
    }
    bool shown(const std::string& path) const {
        engine::GameObject* o = world.engine->scene().find("Interface/Canvas/" + path);
        return o && o->activeInHierarchy();
    }
    void fall() {
        game::Player::Main->transform().setPosition({0.0f, scene->DieHeight - 5.0f, 0.0f});
        world.engine->runPhysicsStep();
    }

    uitest::World world;
    SceneManager* scene = nullptr;
    GameManager* game = nullptr;
};

TEST_F(MeadowMenus, PauseFreezesTimeAndResumeCountsBackToPlay) {
    ASSERT_NE(scene, nullptr);
    press("HUD/PauseButton");
    EXPECT_EQ(scene->gameState, SceneManager::PAUSED);
    EXPECT_FLOAT_EQ(world.engine->time().timeScale(), 0.0f);
    EXPECT_TRUE(shown("PauseMenu"));
    world.run(1.2, 1.0 / 60.0);
    press("PauseMenu/Card/ResumeButton");
    EXPECT_EQ(scene->gameState, SceneManager::RESUMING);
    EXPECT_TRUE(shown("PauseTimer"));
    world.run(0.2, 1.0 / 60.0);
    EXPECT_EQ(world.find("Interface/Canvas/PauseTimer").getComponent<engine::UiText>()->text, "3");
    world.run(2.0, 1.0 / 60.0);
    EXPECT_EQ(scene->gameState, SceneManager::GAME);
    EXPECT_FALSE(shown("PauseTimer"));
    EXPECT_TRUE(shown("HUD"));
}

TEST_F(MeadowMenus, AFallOpensTheGameOverPanelAndRetryPlaysAgain) {
    game->EarnedGems = 5;
    game->Gems = 2;
    fall();
    EXPECT_EQ(scene->gameState, SceneManager::GAME_OVER);
    EXPECT_TRUE(shown("GameOverMenu"));
    EXPECT_FALSE(shown("HUD"));
    EXPECT_EQ(game->EarnedGems, 7);
    EXPECT_EQ(world.stats->figures.value("runs", 0), 1);
    world.run(1.0, 1.0 / 60.0);
    press("GameOverMenu/Card/RetryButton");
    world.run(0.1, 1.0 / 60.0);
    EXPECT_EQ(scene->gameState, SceneManager::GAME);
    EXPECT_TRUE(shown("HUD"));
    EXPECT_FALSE(shown("GameOverMenu"));
    EXPECT_EQ(game->EarnedGems, 7);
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
    EXPECT_EQ(scene->gameState, SceneManager::RESUMING);
    world.engine->runFrame(1.0 / 60.0);
    EXPECT_EQ(navigator->focused(), nullptr);
    EXPECT_FALSE(navigator->focusFrame->activeSelf());
}

TEST_F(MeadowMenus, MainMenuFromThePausePanelBanksAndLandsOnTheMainMenu) {
    game->Gems = 3;
    press("HUD/PauseButton");
    press("PauseMenu/Card/MainMenuButton");
    world.engine->runFrame(1.0 / 60.0);  // the scene changes at the end of this frame
    world.run(0.2, 1.0 / 60.0);
    EXPECT_EQ(world.engine->scene().buildIndex(), 0);
    EXPECT_EQ(world.engine->scene().name(), "MainMenu");
    EXPECT_EQ(GameManager::Instance.get(), game);  // the singletons live on
    EXPECT_EQ(game->EarnedGems, 3);
    EXPECT_FLOAT_EQ(world.engine->time().timeScale(), 1.0f);
    ASSERT_TRUE(game::MainMenuManager::Main);
    EXPECT_EQ(game::MainMenuManager::Main->currentMenu(), game::MainMenuManager::MENU_HOME);

    // The next run starts afresh and the banked gems are not banked twice.
    game::MainMenuManager::Main->StartGame("Meadow");
    world.run(0.3, 1.0 / 60.0);
    ASSERT_TRUE(SceneManager::Main);
    EXPECT_EQ(SceneManager::Main->gameState, SceneManager::GAME);
    EXPECT_EQ(game->Gems, 0);
    EXPECT_EQ(game->EarnedGems, 3);
    EXPECT_TRUE(shown("HUD"));
    EXPECT_FALSE(shown("PauseMenu"));
}

}  // namespace
