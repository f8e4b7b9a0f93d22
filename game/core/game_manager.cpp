#include "game/core/game_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/preference_store.h"
#include "engine/render/render_context.h"
#include "game/core/progress.h"
#include "game/core/run_state.h"
#include "game/core/stored_number.h"

namespace game {

namespace {
constexpr const char* kSelectedSkinKey = "SelectedSkin";
}  // namespace

engine::PreferenceStore* GameManager::store() const {
    engine::Engine* e = engine();
    return e ? e->service<engine::PreferenceStore>() : nullptr;
}

std::string GameManager::selectedSkinName() const {
    return readStoredText(store(), kSelectedSkinKey, kDefaultSkin);
}

void GameManager::selectSkin(const std::string& skinName) {
    if (auto* prefs = store()) prefs->setString(kSelectedSkinKey, skinName);
}

void GameManager::updateBestScore() {
    if (engine::Engine* e = engine()) bestScore = Progress::of(*e).recordBest(bestScore, score);
}

void GameManager::addGem(int num) {
    if (engine::Engine* e = engine()) earnedGems = Progress::of(*e).bankGems(earnedGems, num);
}

void GameManager::clearProgress() {
    earnedGems = 0;
    score = 0.0f;
    bestScore = 0.0f;
    engine::Engine* e = engine();
    if (!e) return;
    Progress::of(*e).clear();
    updateBestScore();
}

float GameManager::frac(float v) {
    return v - std::trunc(v);
}

void GameManager::onCreate() {
    if (!runStateOf(*this).claimUnlessHeld(*this)) {
        // The first manager stays the only one: its run state and loaded values are the truth.
        duplicate_ = true;
        gameObject().destroy();
        return;
    }
    readStored();
}

void GameManager::readStored() {
    // A damaged store could hold a negative balance or an infinite best: both read as 0.
    bestScore = readStoredFloat(store(), Progress::kBestScoreKey, 0.0f, 0.0f, Progress::kMaxStoredScore);
    earnedGems = readStoredInt(store(), Progress::kEarnedGemsKey, 0, 0, Progress::kMaxGems);
}

void GameManager::onStart() {
    if (duplicate_) return;
    // Kept from the first frame on (moving the object while its scene is still being built
    // would cut it off from the frame hooks).
    gameObject().keepAcrossScenes();
    if (auto* render = engine()->service<engine::RenderContext>()) {
        render->globals().setTexture("_NoiseBumpTexGlobal", noiseBumpTexture);
        render->globals().setTexture("_NoiseBumpDeepTexGlobal", noiseBumpDeepTexture);
    }
}

void GameManager::onFrame() {
    if (duplicate_) return;
    shaderTime = frac(shaderTime + engine()->time().deltaTime() * 0.1f);
    if (auto* render = engine()->service<engine::RenderContext>())
        render->globals().setFloat("_GlobalTime", shaderTime);
}

}  // namespace game
