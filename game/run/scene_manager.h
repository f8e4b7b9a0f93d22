#pragma once
// SceneManager: the play of one game scene. Spawns the ball of the selected skin, starts the
// course, turns the ball's course position into the score, ends the run below the death height,
// and runs pause, the resume count-down and retry for the in-game menus: the run's conductor.
#include <string_view>
#include <tuple>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "game/core/run_conductor.h"

namespace game {

class GameManager;

class SceneManager : public engine::Behaviour, public RunConductor {
public:
    static constexpr std::string_view kPlayerDirectory = "Prefabs/Players/";


    float shadowHardness = 0.0f;
    float dieHeight = -20.0f;
    glm::vec3 playerStartPos{0.0f, 2.0f, 0.0f};
    float attenuation = 1.0f;
    glm::vec4 skyColor{0.5f, 0.5f, 0.5f, 1.0f};
    glm::vec4 horizonColor{0.5f, 0.5f, 0.5f, 1.0f};
    glm::vec4 groundColor{0.5f, 0.5f, 0.5f, 1.0f};
    engine::Ref<engine::GameObject> startPlatform;  // the start platform's template (a retry reloads the scene)
    engine::Ref<engine::GameObject> errorSkin;      // ball template when the skin is missing
    engine::Ref<GameManager> gameManager;
    engine::Ref<engine::Transform> player;
    float pauseTimer = 0.0f;
    GameState gameState = GameState::Game;

    static constexpr auto fields() {
        using engine::field;
        using S = SceneManager;
        return std::tuple{field("ShadowHardness", &S::shadowHardness),
                          field("DieHeight", &S::dieHeight),
                          field("playerStartPos", &S::playerStartPos),
                          field("Attenuation", &S::attenuation),
                          field("SkyColor", &S::skyColor),
                          field("HorizonColor", &S::horizonColor),
                          field("GroundColor", &S::groundColor),
                          field("startPlatform", &S::startPlatform),
                          field("errorSkin", &S::errorSkin)};
    }

    GameState currentState() const override { return gameState; }
    float deathHeight() const override { return dieHeight; }
    float pauseBlend() const override { return pauseTimer; }
    // Freezes the run and starts the pause blend.
    void pause() override;
    // Starts the count-down back to play.
    void resume() override;
    // Restarts the run in the same scene.
    void retry() override;
    void openGameOverPanel() override;
    void halt() override;
    // Writes the scene's lighting as global shader values.
    void updateShaderProperties();

    void onCreate() override;
    void onStart() override;
    void onPhysicsStep() override;
    void onFrame() override;
    // A run left while paused ("Menu", a scene change): the pause of every other sound ends with it.
    void onDestroy() override;

private:
    void gameOver();
};

}  // namespace game
