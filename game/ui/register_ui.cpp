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
    ComponentRegistry::add<AnimatedNumber>("AnimatedNumber");
    ComponentRegistry::add<UIAnimator>("UIAnimator");
    ComponentRegistry::add<GameMenuManager>("GameMenuManager");
    ComponentRegistry::add<MainMenuManager>("MainMenuManager");
    ComponentRegistry::add<MenuNavigator>("MenuNavigator");
    ComponentRegistry::add<SettingsManager>("SettingsManager");
    ComponentRegistry::add<ClickSound>("ClickSound");
    ComponentRegistry::add<Toast>("Toast");
    ComponentRegistry::add<GhostMarker>("GhostMarker");
    setNoticeShower(&Toast::show);
    ComponentRegistry::add<UnsavedProgressNote>("UnsavedProgressNote");
    ComponentRegistry::add<ReplayControls>("ReplayControls");

    // What the panels' buttons, sliders, toggles and drop-downs may call.
    UiActions::add("GameMenuManager.Pause", &GameMenuManager::Pause);
    UiActions::add("GameMenuManager.Resume", &GameMenuManager::Resume);
    UiActions::add("GameMenuManager.Retry", &GameMenuManager::Retry);
    UiActions::add("GameMenuManager.settingsEnter", &GameMenuManager::settingsEnter);
    UiActions::add("GameMenuManager.settingsExit", &GameMenuManager::settingsExit);
    UiActions::add("GameMenuManager.toMainMenu", &GameMenuManager::toMainMenu);
    UiActions::add("GameMenuManager.Watch", &GameMenuManager::Watch);
    UiActions::add("MainMenuManager.changeMenu", &MainMenuManager::changeMenu);
    UiActions::add("MainMenuManager.StartGame", &MainMenuManager::StartGame);
    UiActions::add("MainMenuManager.StartDaily", &MainMenuManager::StartDaily);
    UiActions::add("MainMenuManager.OpenLeaderboard", &MainMenuManager::OpenLeaderboard);
    UiActions::add("MainMenuManager.openLink", &MainMenuManager::openLink);
    UiActions::add("MainMenuManager.QuitGame", &MainMenuManager::QuitGame);
    UiActions::add("MainMenuManager.ClearProgress", &MainMenuManager::ClearProgress);
    UiActions::add("MainMenuManager.AskClearProgress", &MainMenuManager::AskClearProgress);
    UiActions::add("MainMenuManager.AskQuit", &MainMenuManager::AskQuit);
    UiActions::add("MainMenuManager.CloseDialogs", &MainMenuManager::CloseDialogs);
    UiActions::add("MainMenuManager.ShowRewardAd", &MainMenuManager::ShowRewardAd);
    UiActions::add("MainMenuManager.CancelRewardAd", &MainMenuManager::CancelRewardAd);
    UiActions::add("SettingsManager.ChangeSFXVolume", &SettingsManager::ChangeSFXVolume);
    UiActions::add("SettingsManager.ChangeMusicVolume", &SettingsManager::ChangeMusicVolume);
    UiActions::add("SettingsManager.ControlTypeShiftLeft", &SettingsManager::ControlTypeShiftLeft);
    UiActions::add("SettingsManager.ControlTypeShiftRight", &SettingsManager::ControlTypeShiftRight);
    UiActions::add("SettingsManager.changeFPS", &SettingsManager::changeFPS);
    UiActions::add("SettingsManager.SetHighRes", &SettingsManager::SetHighRes);
    UiActions::add("SettingsManager.ChangeRenderScale", &SettingsManager::ChangeRenderScale);
    UiActions::add("SettingsManager.SetGhost", &SettingsManager::SetGhost);
    UiActions::add("SettingsManager.ResetSettings", &SettingsManager::ResetSettings);
    UiActions::add("UIAnimator.Play", &UIAnimator::Play);
}

}  // namespace game
