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
constexpr const char* kBestScoreKey = "BestScore";
constexpr const char* kEarnedGemsKey = Progress::EARNED_GEMS_KEY;
constexpr const char* kSelectedSkinKey = "SelectedSkin";
constexpr int kMaxGems = Progress::MAX_GEMS;

// A stored value the game cannot use (damaged, infinite) counts as nothing, so that it is
// replaced instead of sticking for good.
float storedBest(const engine::StoredValue& stored) {
    return static_cast<float>(checkedNumber(stored, 0, GameManager::MAX_STORED_SCORE).value_or(0.0));
}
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
    if (runStateOf(*this).replaying) return;
    BestScore = std::max(BestScore, Score);
    if (auto* prefs = store()) {
        const auto stored = prefs->update(kBestScoreKey, engine::StoreMerge::keepLarger(BestScore, 0.0, MAX_STORED_SCORE));
        if (stored) BestScore = storedBest(*stored);
    }
    if (const auto& listener = runStateOf(*this).bestScoreListener) listener(*engine(), BestScore);
}

void GameManager::AddGem(int num) {
    if (runStateOf(*this).replaying) return;
    // The same merge for the balance shown and the one stored, so that neither goes below 0.
    const engine::StoreMerge banking = engine::StoreMerge::add(num, 0, kMaxGems);
    EarnedGems = Progress::storedBalance(banking.applyTo(std::int64_t{EarnedGems}));
    if (auto* prefs = store()) {
        const auto stored = prefs->update(kEarnedGemsKey, banking);
        if (stored) EarnedGems = Progress::storedBalance(*stored);
    }
}

void GameManager::SaveEarnedGems() {
    if (auto* prefs = store()) prefs->setInt(kEarnedGemsKey, EarnedGems);
}

void GameManager::ClearProgress() {
    EarnedGems = 0;
    Score = 0.0f;
    BestScore = 0.0f;
    // Cleared first: the merge in UpdateBestScore keeps the larger of stored and new.
    if (auto* prefs = store()) prefs->setFloat(kBestScoreKey, 0.0f);
    UpdateBestScore();
    SaveEarnedGems();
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
    BestScore = readStoredFloat(store(), kBestScoreKey, 0.0f, 0.0f, MAX_STORED_SCORE);
    EarnedGems = readStoredInt(store(), kEarnedGemsKey, 0, 0, kMaxGems);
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
