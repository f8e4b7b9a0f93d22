// The main menu's side of the rewarded-ad offer, the menu banner and the leaderboard, for a player
// with no ad service and not signed in: the offer never comes, no banner shows, and the
// leaderboard button does nothing.
#include "game/ui/main_menu_manager.h"

#include "engine/core/game_object.h"
#include "game/audio/audio_manager.h"

namespace game {

void MainMenuManager::ScheduleAd() {
    // No ad can be shown, so the offer stays in its start pose (off screen).
    if (UIAnimator* offer = RewardAdBtnAnim.get()) offer->SetPos(0.0f);
}

engine::Routine MainMenuManager::requestAdAfter(float seconds) {
    co_await engine::realSeconds(seconds);
}

void MainMenuManager::ShowRewardAd() {
    if (AudioManager* audio = AudioManager::Instance.get()) audio->PlayClick();
    if (engine::GameObject* loading = AdLoadingMenu.get()) loading->setActive(true);
    if (engine::GameObject* failed = AdFailedMenu.get()) failed->setActive(false);
    // Nothing to load an ad from: the request fails at once.
    OnAdFail();
}

void MainMenuManager::CancelRewardAd() {
    if (AudioManager* audio = AudioManager::Instance.get()) audio->PlayClick();
    OnAdClose();
}

void MainMenuManager::OnRewardEarn() {
    AddGem(REWARD);
    if (UIAnimator* offer = RewardAdBtnAnim.get()) offer->SetPos(0.0f);
}

void MainMenuManager::OnAdClose() {
    if (engine::GameObject* loading = AdLoadingMenu.get()) loading->setActive(false);
    if (engine::GameObject* failed = AdFailedMenu.get()) failed->setActive(false);
}

void MainMenuManager::OnAdFail() {
    if (engine::GameObject* loading = AdLoadingMenu.get()) loading->setActive(false);
    if (engine::GameObject* failed = AdFailedMenu.get()) failed->setActive(true);
}

void MainMenuManager::OpenLeaderboard() {}

void MainMenuManager::showMenuBanner() {}
void MainMenuManager::hideMenuBanner() {}
void MainMenuManager::destroyMenuBanner() {}

}  // namespace game
