#include "game/core/game_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/preference_store.h"
#include "engine/render/render_context.h"
#include "game/services/social_manager.h"

namespace game {

namespace {
constexpr const char* kBestScoreKey = "BestScore";
constexpr const char* kEarnedGemsKey = "EarnedGems";
constexpr const char* kSelectedSkinKey = "SelectedSkin";
}  // namespace

engine::PreferenceStore* GameManager::store() const {
    engine::Engine* e = engine();
    return e ? e->service<engine::PreferenceStore>() : nullptr;
}

std::string GameManager::GetSelectedSkinName() const {
    if (auto* prefs = store()) return prefs->getString(kSelectedSkinKey, DEFAULT_SKIN);
    return DEFAULT_SKIN;
}

void GameManager::SelectSkin(const std::string& skinName) {
    if (auto* prefs = store()) prefs->setString(kSelectedSkinKey, skinName);
}

void GameManager::UpdateBestScore() {
    BestScore = std::max(BestScore, Score);
    if (auto* prefs = store()) prefs->setFloat(kBestScoreKey, BestScore);
    SocialManager::ReportScore(BestScore);
}

void GameManager::AddGem(int num) {
    // Widened so that a huge purchase or reward cannot overflow before the clamp.
    const long long sum = static_cast<long long>(EarnedGems) + num;
    EarnedGems = static_cast<int>(std::clamp<long long>(sum, 0, std::numeric_limits<int>::max()));
    SaveEarnedGems();
}

void GameManager::SaveEarnedGems() {
    if (auto* prefs = store()) prefs->setInt(kEarnedGemsKey, EarnedGems);
}

void GameManager::ClearProgress() {
    EarnedGems = 0;
    Score = 0.0f;
    BestScore = 0.0f;
    UpdateBestScore();
    SaveEarnedGems();
}

float GameManager::frac(float v) {
    return v - std::trunc(v);
}

void GameManager::onCreate() {
    if (Instance && Instance.get() != this) {
        // The first manager stays the only one: its run state and loaded values are the truth.
        duplicate_ = true;
        gameObject().destroy();
        return;
    }
    Instance = this;
    if (auto* prefs = store()) {
        BestScore = prefs->getFloat(kBestScoreKey, 0.0f);
        // A damaged store could hold a negative balance; the balance is never negative.
        EarnedGems = std::max(0, prefs->getInt(kEarnedGemsKey, 0));
    }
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
