#pragma once
// GameManager: the one object that lives for the whole application: run score and gems, best
// score and gem balance (persisted), the run's difficulty, the selected skin and the shader clock.
#include <memory>
#include <string>
#include <tuple>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "engine/render/texture.h"

namespace engine {
class PreferenceStore;
}

namespace game {

class GameManager : public engine::Behaviour {
public:
    static constexpr int kScoreDec = 100;
    static constexpr float kWorldScale = 0.5f;
    static constexpr float kGameDifficultyMin = 0.1f;
    static constexpr float kGameDifficultyMax = 0.7f;
    static constexpr float kGameDifficultyGrowSpeed = 0.005f;
    static constexpr const char* kDefaultSkin = "SKIN_earth";

    float shaderTime = 0.0f;
    std::shared_ptr<engine::Texture> noiseBumpTexture;
    std::shared_ptr<engine::Texture> noiseBumpDeepTexture;
    float score = 0.0f;
    float bestScore = 0.0f;
    int gems = 0;
    int earnedGems = 0;
    float gameDifficulty = kGameDifficultyMin;

    static constexpr auto fields() {
        using engine::field;
        return std::tuple{field("ShaderTime", &GameManager::shaderTime),
                          field("noiseBumpTexture", &GameManager::noiseBumpTexture),
                          field("noiseBumpDeepTexture", &GameManager::noiseBumpDeepTexture)};
    }

    // The stored skin name ("SKIN_earth" when none was chosen); read from the store every call.
    std::string selectedSkinName() const;
    // Stores the skin name as the selected one.
    void selectSkin(const std::string& skinName);
    // Best score = max(best, run score, stored best), through Progress::recordBest.
    void updateBestScore();
    // Adds to the gem balance (negative for a purchase), through Progress::bankGems.
    void addGem(int num);
    // The best score and the balance as the store holds them (a replay's store, then the player's).
    void readStored();
    // Balance, score and best score back to 0, stored; the selected skin stays.
    void clearProgress();
    // v minus its integer part (truncated towards zero).
    static float frac(float v);

    void onCreate() override;
    void onStart() override;
    void onFrame() override;

private:
    engine::PreferenceStore* store() const;
    bool duplicate_ = false;
};

}  // namespace game
