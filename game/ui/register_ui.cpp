/*
 * Fills two name tables. The first maps component names to C++ types through ComponentRegistry,
 * the second maps action names to the member functions that interface controls may call. One call
 * to registerInterfaceComponents does it all and also hands Toast::show to the notice code.
 * Nothing is created here: the entries are just types and function pointers.
 */
#include "engine/core/component_registry.h"
#include "engine/ui/ui_call.h"
#include "game/core/notice.h"
#include "game/register.h"
#include "game/ui/animated_number.h"
#include "game/ui/click_sound.h"
#include "game/ui/game_menu_manager.h"
#include "game/ui/ghost_marker.h"
#include "game/ui/main_menu_manager.h"
#include "game/ui/menu_navigator.h"
#include "game/ui/replay_controls.h"
#include "game/ui/settings_manager.h"
#include "game/ui/toast.h"
#include "game/ui/ui_animator.h"
#include "game/ui/unsaved_progress_note.h"

namespace game {

void registerInterfaceComponents() {
    using engine::ComponentRegistry;
    using engine::UiActions;
    // The name is a string of its own, not derived from the type: renaming the C++ class leaves
    // the registered name as it was, and changing the string changes what a lookup must ask for.
    ComponentRegistry::add<AnimatedNumber>("AnimatedNumber");
    ComponentRegistry::add<UIAnimator>("UIAnimator");
    ComponentRegistry::add<GameMenuManager>("GameMenuManager");
    ComponentRegistry::add<MainMenuManager>("MainMenuManager");
    ComponentRegistry::add<MenuNavigator>("MenuNavigator");
    ComponentRegistry::add<SettingsManager>("SettingsManager");
    ComponentRegistry::add<ClickSound>("ClickSound");
    ComponentRegistry::add<Toast>("Toast");
    ComponentRegistry::add<GhostMarker>("GhostMarker");
    // The setter comes from game/core; passing a function pointer lets the code there raise a
    // notice without including the Toast header.
    setNoticeShower(&Toast::show);
    ComponentRegistry::add<UnsavedProgressNote>("UnsavedProgressNote");
    // Its buttons have no action names below, because ReplayControls tests the live touches itself
    // and calls GameMenuManager::leaveReplay directly.
    ComponentRegistry::add<ReplayControls>("ReplayControls");

    // What the panels' buttons, sliders, toggles and drop-downs may call.
    UiActions::add("GameMenuManager.Pause", &GameMenuManager::pause);
    // Action names are matched as spelled, and their case doesn't always follow the method:
    // "GameMenuManager.Resume" calls resume, while "GameMenuManager.settingsEnter" keeps its small
    // letter.
    UiActions::add("GameMenuManager.Resume", &GameMenuManager::resume);
    UiActions::add("GameMenuManager.Retry", &GameMenuManager::retry);
    UiActions::add("GameMenuManager.settingsEnter", &GameMenuManager::settingsEnter);
    UiActions::add("GameMenuManager.settingsExit", &GameMenuManager::settingsExit);
    UiActions::add("GameMenuManager.toMainMenu", &GameMenuManager::toMainMenu);
    UiActions::add("GameMenuManager.Watch", &GameMenuManager::watch);
    // Buttons pass a MainMenuScreen number, for example 1 for Skins or 3 for Settings, so
    // reordering that enum changes which screen an existing button opens.
    UiActions::add("MainMenuManager.changeMenu", &MainMenuManager::changeMenu);
    UiActions::add("MainMenuManager.StartGame", &MainMenuManager::startGame);
    UiActions::add("MainMenuManager.StartDaily", &MainMenuManager::startDaily);
    UiActions::add("MainMenuManager.OpenLeaderboard", &MainMenuManager::openLeaderboard);
    UiActions::add("MainMenuManager.openLink", &MainMenuManager::openLink);
    UiActions::add("MainMenuManager.QuitGame", &MainMenuManager::quitGame);
    UiActions::add("MainMenuManager.ClearProgress", &MainMenuManager::clearProgress);
    UiActions::add("MainMenuManager.AskClearProgress", &MainMenuManager::askClearProgress);
    UiActions::add("MainMenuManager.AskQuit", &MainMenuManager::askQuit);
    UiActions::add("MainMenuManager.CloseDialogs", &MainMenuManager::closeDialogs);
    // Shows the loading panel and requests the ad; CancelRewardAd clears showRewardedOnLoad and
    // hides both the loading and the failed panel.
    UiActions::add("MainMenuManager.ShowRewardAd", &MainMenuManager::showRewardAd);
    UiActions::add("MainMenuManager.CancelRewardAd", &MainMenuManager::cancelRewardAd);
    UiActions::add("SettingsManager.ChangeSFXVolume", &SettingsManager::changeSfxVolume);
    UiActions::add("SettingsManager.ChangeMusicVolume", &SettingsManager::changeMusicVolume);
    UiActions::add("SettingsManager.ControlTypeShiftLeft", &SettingsManager::controlTypeShiftLeft);
    UiActions::add("SettingsManager.ControlTypeShiftRight", &SettingsManager::controlTypeShiftRight);
    UiActions::add("SettingsManager.changeFPS", &SettingsManager::changeFPS);
    UiActions::add("SettingsManager.SetHighRes", &SettingsManager::setHighRes);
    UiActions::add("SettingsManager.ChangeRenderScale", &SettingsManager::changeRenderScale);
    UiActions::add("SettingsManager.SetGhost", &SettingsManager::setGhost);
    UiActions::add("SettingsManager.ResetSettings", &SettingsManager::resetSettings);
    // The same method the main menu calls as play(true) to bring out the rewarded-ad offer.
    UiActions::add("UIAnimator.Play", &UIAnimator::play);
}

}  // namespace game
