#include "game/services/game_ad_manager.h"

#include "engine/core/engine.h"

namespace game {

void GameAdManager::onCreate() {
    Main = this;
    // Every game scene restarts the interval before an interstitial may come.
    if (engine::Engine* e = engine()) lastAdTime = static_cast<float>(e->time().realtimeSinceStartup());
}

bool GameAdManager::ShowGameOverAd() { return false; }

}  // namespace game
