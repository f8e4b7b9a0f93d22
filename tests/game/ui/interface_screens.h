/*
 * Walks a test world through the interface and calls the visitor at each stop with a name and the
 * current UI system. The main menu comes first, then the game scene, whose panels are opened in
 * the order a player could reach them. Time passes between the steps, so the visitor sees a
 * finished state and not a transition. setScreen gives the world its screen size and metrics.
 */
#pragma once
// Every screen, panel and dialog of the game's interface, opened in turn: the main menu's
// screens and dialogs, then a game scene's HUD, pause, settings and game-over panels. Each is
// handed to a visitor once it is shown and its animations have settled.
#include <functional>
#include <memory>
#include <string>

#include "engine/input/input.h"
#include "engine/platform/screen_metrics.h"
#include "engine/ui/ui_system.h"
#include "game/core/run_state.h"
#include "game/ui/game_menu_manager.h"
#include "game/ui/main_menu_manager.h"
#include "ui_world.h"

namespace uitest {

using ScreenVisitor = std::function<void(const std::string& screen, engine::UiSystem& ui)>;

// The metrics are copied into a new service, so the caller's object need not outlive the call.
inline void setScreen(World& world, glm::ivec2 pixels, const engine::ScreenMetrics& metrics) {
    engine::Input::of(*world.engine).setScreenSize(pixels);
    world.engine->setService(std::make_shared<engine::ScreenMetrics>(metrics));
}

inline void visitEveryScreen(World& world, const ScreenVisitor& visit) {
    auto settle = [&world] { world.run(1.0, 1.0 / 60.0); };
    // Asked for anew at each visit, because the walk changes scenes and the UI system belongs to
    // the scene.
    auto ui = [&world]() -> engine::UiSystem& { return *world.engine->scene().system<engine::UiSystem>(); };

    world.engine->loadSceneNow("MainMenu");
    settle();
    game::MainMenuManager& menu = *game::RunState::of(*world.engine).main<game::MainMenuManager>().get();
    const std::pair<game::MainMenuScreen, const char*> screens[] = {{game::MainMenuScreen::Home, "home"},
                                                   {game::MainMenuScreen::Skins, "skins"},
                                                   {game::MainMenuScreen::Backgrounds, "backgrounds"},
                                                   {game::MainMenuScreen::Settings, "settings"},
                                                   {game::MainMenuScreen::Info, "about"}};
    for (const auto& [screen, name] : screens) {
        menu.showScreen(screen);
        settle();
        visit(name, ui());
    }
    // The purchase dialog gets a sample price of 10 and a callback that does nothing, so
    // confirming it would buy nothing.
    const std::pair<std::function<void()>, const char*> dialogs[] = {
        {[&menu] { menu.askClearProgress(); }, "clear dialog"},
        {[&menu] { menu.askQuit(); }, "quit dialog"},
        {[&menu] { menu.showPurchaseDialog(10, [] {}); }, "purchase dialog"},
    };
    for (const auto& [open, name] : dialogs) {
        open();
        settle();
        visit(name, ui());
        // Each dialog is closed and given time to go before the next opens, so no visit shows two
        // at once.
        menu.closeDialogs();
        settle();
    }

    world.loadInterface();
    settle();
    // From here on the menu reference above must not be used: its scene has been replaced.
    game::GameMenuManager& panels = *game::RunState::of(*world.engine).main<game::GameMenuManager>().get();
    visit("hud", ui());
    panels.pause();
    settle();
    visit("pause", ui());
    panels.settingsEnter();
    settle();
    visit("game settings", ui());
    panels.settingsExit();
    panels.resume();
    world.run(3.5, 1.0 / 60.0);  // the count-down before play goes on
    panels.gameOver();
    settle();
    visit("game over", ui());
}

}  // namespace uitest
