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

std::string GameManager::GetSelectedSkinName() const {
    return readStoredText(store(), kSelectedSkinKey, DEFAULT_SKIN);
}

void GameManager::SelectSkin(const std::string& skinName) {
    if (auto* prefs = store()) prefs->setString(kSelectedSkinKey, skinName);
}

void GameManager::UpdateBestScore() {
    if (engine::Engine* e = engine()) BestScore = Progress::of(*e).recordBest(BestScore, Score);
}

void GameManager::AddGem(int num) {
    if (engine::Engine* e = engine()) EarnedGems = Progress::of(*e).bankGems(EarnedGems, num);
}

void GameManager::ClearProgress() {
    EarnedGems = 0;
    Score = 0.0f;
    BestScore = 0.0f;
    engine::Engine* e = engine();
    if (!e) return;
    Progress::of(*e).clear();
    UpdateBestScore();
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
    BestScore = readStoredFloat(store(), Progress::BEST_SCORE_KEY, 0.0f, 0.0f, Progress::MAX_STORED_SCORE);
    EarnedGems = readStoredInt(store(), Progress::EARNED_GEMS_KEY, 0, 0, Progress::MAX_GEMS);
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
    ShaderTime = frac(ShaderTime + engine()->time().deltaTime() * 0.1f);
    if (auto* render = engine()->service<engine::RenderContext>())
        render->globals().setFloat("_GlobalTime", ShaderTime);
}

}  // namespace game
