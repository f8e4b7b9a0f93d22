#include "game/services/game_ad_manager.h"

#include "engine/core/engine.h"
#include "engine/sdk/ad_network.h"
#include "game/core/run_conductor.h"
#include "game/core/run_state.h"
#include "game/core/run_statistics.h"
#include "game/services/accounts.h"

namespace game {

engine::sdk::AdNetwork* GameAdManager::network() const {
    engine::Engine* e = engine();
    return e ? e->service<engine::sdk::AdNetwork>() : nullptr;
}

float GameAdManager::realTime() const {
    engine::Engine* e = engine();
    return e ? static_cast<float>(e->time().realtimeSinceStartup()) : 0.0f;
}

void GameAdManager::onCreate() {
    runStateOf(*this).setMain(*this);
    requestBanner();
    requestInterstitial();
}

void GameAdManager::onDestroy() {
    runStateOf(*this).releaseMain(*this);
}

void GameAdManager::requestBanner() {
    if (engine::sdk::AdNetwork* ads = network()) {
        banner.view = ads->createBanner(Accounts::load(engine()->content()).bannerUnitId, engine::sdk::AdPosition::Top);
        banner.view->load(engine::sdk::AdRequest{});
        // A loaded banner shows unless the menus hide it.
        banner.visible = true;
    }
}

void GameAdManager::requestInterstitial() {
    RunState& run = runStateOf(*this);
    // A retry brings a fresh scene: the interstitial loaded for the last one is this one's, and
    // the interval goes on from where it was (it starts with the first game scene, and again
    // when an ad closes).
    if (run.interstitial) {
        interstitial = run.interstitial;
        return;
    }
    if (engine::sdk::AdNetwork* ads = network()) {
        interstitial = ads->createInterstitial(Accounts::load(engine()->content()).interstitialUnitId);
        run.interstitial = interstitial;
        // The ad's events go to the game scene's placement of the moment.
        engine::Engine* e = engine();
        auto live = [e]() { return RunState::of(*e).main<GameAdManager>().get(); };
        interstitial->onClosed.addListener([live] {
            if (GameAdManager* manager = live()) manager->onInterstitialClosed();
        });
        interstitial->onOpening.addListener([live] {
            if (GameAdManager* manager = live()) {
                manager->adAppeared_ = true;
                RunStatistics::counted(*manager->engine(), "ad_cards_shown");
            }
        });
        // Not handled by a plain placement, but a player must never be left without the panel.
        interstitial->onFailedToShow.addListener([live](engine::sdk::AdError) {
            if (GameAdManager* manager = live()) {
                manager->openHeldBackPanel();
                manager->interstitial->load(engine::sdk::AdRequest{});
            }
        });
        interstitial->load(engine::sdk::AdRequest{});
    }
    run.lastAdTime = realTime();
}

bool GameAdManager::showGameOverAd() {
    RunState& run = runStateOf(*this);
    if (run.replaying) return false;
    run.gameOversSinceAd += 1;
    const bool due = realTime() > run.lastAdTime + static_cast<float>(interstitialTimeInterval) &&
                     run.gameOversSinceAd >= interstitialGameInterval;
    if (!due || !interstitial || !interstitial->isLoaded()) return false;
    interstitial->show();
    run.gameOversSinceAd = 0;
    panelHeldBack_ = true;
    adAppeared_ = false;
    startRoutine(watchShownAd(++shows_));
    return true;
}

void GameAdManager::onInterstitialClosed() {
    if (interstitial) interstitial->load(engine::sdk::AdRequest{});
    runStateOf(*this).lastAdTime = realTime();
    openHeldBackPanel();
}

void GameAdManager::openHeldBackPanel() {
    if (!panelHeldBack_) return;
    panelHeldBack_ = false;
    // A run restarted meanwhile has no game over left to show.
    RunConductor* scene = runStateOf(*this).conductor();
    if (scene && scene->currentState() == GameState::GameOver) scene->openGameOverPanel();
}

engine::Routine GameAdManager::watchShownAd(std::uint64_t show) {
    co_await engine::realSeconds(kAppearTimeout);
    if (show != shows_ || !panelHeldBack_) co_return;
    if (!adAppeared_) {
        // Shown but never on the screen, and nothing said: the ad is lost; load the next one.
        openHeldBackPanel();
        if (interstitial) interstitial->load(engine::sdk::AdRequest{});
        co_return;
    }
    co_await engine::realSeconds(kCloseTimeout - kAppearTimeout);
    if (show != shows_ || !panelHeldBack_) co_return;
    // The panel must not open under a card that stays on the screen: the card goes first.
    if (interstitial) interstitial->closeCard();
    openHeldBackPanel();
}

}  // namespace game
