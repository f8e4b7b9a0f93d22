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
    static constexpr int SCORE_DEC = 100;
    static constexpr float WORLD_SCALE = 0.5f;
    static constexpr float GAME_DIFFICULTY_MIN = 0.1f;
    static constexpr float GAME_DIFFICULTY_MAX = 0.7f;
    static constexpr float GAME_DIFFICULTY_GROW_SPEED = 0.005f;
    static constexpr const char* DEFAULT_SKIN = "SKIN_earth";

    float ShaderTime = 0.0f;
    std::shared_ptr<engine::Texture> noiseBumpTexture;
    std::shared_ptr<engine::Texture> noiseBumpDeepTexture;
    float Score = 0.0f;
    float BestScore = 0.0f;
    int Gems = 0;
    int EarnedGems = 0;
    float GameDifficulty = GAME_DIFFICULTY_MIN;

    static constexpr auto fields() {
        using engine::field;
        return std::tuple{field("ShaderTime", &GameManager::ShaderTime),
                          field("noiseBumpTexture", &GameManager::noiseBumpTexture),
                          field("noiseBumpDeepTexture", &GameManager::noiseBumpDeepTexture)};
    }

    // The stored skin name ("SKIN_earth" when none was chosen); read from the store every call.
    std::string GetSelectedSkinName() const;
    // Stores the skin name as the selected one.
    void SelectSkin(const std::string& skinName);
    // Best score = max(best, run score, stored best), through Progress::recordBest.
    void UpdateBestScore();
    // Adds to the gem balance (negative for a purchase), through Progress::bankGems.
    void AddGem(int num);
    // The best score and the balance as the store holds them (a replay's store, then the player's).
    void readStored();
    // Balance, score and best score back to 0, stored; the selected skin stays.
    void ClearProgress();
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
