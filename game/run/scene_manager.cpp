#include "game/run/scene_manager.h"

#include <algorithm>
#include <string>

#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/render_context.h"
#include "game/audio/audio_manager.h"
#include "game/core/content_manager.h"
#include "game/core/game_manager.h"
#include "game/core/run_recorder.h"
#include "game/core/run_state.h"
#include "game/core/run_statistics.h"
#include "game/course/platform_manager.h"
#include "game/player/game_camera.h"
#include "game/player/ghost.h"
#include "game/player/player.h"
#include "game/services/game_ad_manager.h"
#include "game/ui/game_menu_manager.h"

namespace game {

namespace {
const glm::vec3 kStartSpin(5.0f, 0.0f, 0.0f);  // a forward roll about x

engine::Rigidbody* bodyOf(const engine::Ref<engine::Transform>& ball) {
    return ball ? ball->gameObject().getComponent<engine::Rigidbody>() : nullptr;
}

// The in-game menus, the audio manager and the ad placement may be missing from a scene
// (a bare test scene): every call to them goes through these checks.
void menusUpdateUI(const RunState& run) {
    if (GameMenuManager* live = run.main<GameMenuManager>().get()) live->updateUI();
}
void menusShowTimer(const RunState& run, bool state) {
    if (GameMenuManager* live = run.main<GameMenuManager>().get()) live->showTimer(state);
}
void menusSetTimer(const RunState& run, int number) {
    if (GameMenuManager* live = run.main<GameMenuManager>().get()) live->setTimer(number);
}
void menusGameOver(const RunState& run) {
    if (GameMenuManager* live = run.main<GameMenuManager>().get()) live->gameOver();
}
void audioGameStateChanged(const RunState& run, bool playing) {
    if (AudioManager* live = run.main<AudioManager>().get()) live->onGameStateChanged(playing);
}
bool adsShowGameOverAd(const RunState& run) {
    GameAdManager* live = run.main<GameAdManager>().get();
    return live && live->showGameOverAd();
}

// A skin name is a plain template name: one that could step out of the skin folder is refused.
bool isPlainName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}
}  // namespace

void SceneManager::onCreate() {
    // A run starts at full speed whatever the scene before left (a retry from the pause panel).
    engine()->time().setTimeScale(1.0f);
    RunState& run = runStateOf(*this);
    run.setMain(*this);
    run.setConductor(*this, *this);
    const engine::GameObject* skin = nullptr;
    const GameManager* game = run.main<GameManager>().get();
    const std::string skinName = game ? game->selectedSkinName() : std::string(GameManager::kDefaultSkin);
    if (isPlainName(skinName)) {
        try {
            skin = engine()->templates().find(std::string(kPlayerDirectory) + skinName);
        } catch (const engine::ContentError&) {
            // A stored skin this content lacks or cannot read plays as the error skin; the
            // default skin is part of the content itself, so its fault is the content's.
            if (skinName == GameManager::kDefaultSkin) throw;
            skin = nullptr;
        }
    }
    if (!skin) skin = errorSkin.get();
    if (skin) player = &engine()->instantiate(*skin).transform();
}

void SceneManager::onStart() {
    gameManager = runStateOf(*this).main<GameManager>();
    if (player) {
        player->setParent(runStateOf(*this).content.get(), true);
        player->setLocalPosition(playerStartPos);
        if (auto* body = bodyOf(player)) body->setAngularVelocity(kStartSpin);
    }
    if (gameManager) gameManager->gameDifficulty = GameManager::kGameDifficultyMin;
    // The screen keeps the orientation it has: desktop windows and the phone build both hold landscape.
    updateShaderProperties();
    if (PlatformManager* live = runStateOf(*this).main<PlatformManager>().get()) live->onGameStart();
    RunStatistics::begin(*engine());
}

void SceneManager::updateShaderProperties() {
    auto* render = engine()->service<engine::RenderContext>();
    if (!render) return;
    auto& globals = render->globals();
    globals.setFloat("_ShadowHardness", shadowHardness);
    globals.setFloat("_S_Atten", attenuation);
    globals.setColor("_ColSky", skyColor);
    globals.setColor("_ColHor", horizonColor);
    globals.setColor("_ColGrn", groundColor);
    globals.setColor("_ColEnv", (skyColor + horizonColor + groundColor) / 3.0f);
}

void SceneManager::onPhysicsStep() {
    if (gameState != GameState::Game) engine()->noteStepOutOfPlay();
    if (gameState != GameState::Game || !player) return;
    if (player->position().y < dieHeight) gameOver();
    if (gameState != GameState::Game) return;
    RunState& run = runStateOf(*this);
    const glm::vec3 course = run.toCourse(player->position());
    // A contact keeps the ball's collision life at its top for about a step.
    const Player* ball = run.main<Player>().get();
    const bool touching = ball && ball->collisionLife >= Player::kJumpPreservation - 1;
    RunStatistics::ballStepped(*engine(), course.z, touching);
    if (gameManager) gameManager->score = std::max(gameManager->score, course.z * GameManager::kWorldScale);
    if (RunRecorder* recorder = RunRecorder::find(*engine())) recorder->stepOfPlay(course, gameManager ? gameManager->score : 0.0f);
}

void SceneManager::onFrame() {
    engine::Engine& eng = *engine();
    if (player) {
        if (auto* render = eng.service<engine::RenderContext>()) {
            const glm::vec3 at = player->position();
            render->globals().setVector("_PlayerPos", glm::vec4(at, 0.0f));
        }
    }
    const float realDelta = eng.time().unscaledDeltaTime();
    if (gameState == GameState::Paused) pauseTimer = std::min(pauseTimer + realDelta, 1.0f);
    if (gameState == GameState::Resuming) {
        pauseTimer = std::max(pauseTimer - 0.5f * realDelta, 0.0f);
        menusSetTimer(runStateOf(*this), static_cast<int>(pauseTimer * 3.0f) + 1);
        if (pauseTimer == 0.0f) {
            menusShowTimer(runStateOf(*this), false);
            gameState = GameState::Game;
            eng.time().setTimeScale(1.0f);
            if (GameCamera* live = runStateOf(*this).main<GameCamera>().get()) live->resume();
        }
    }
}

void SceneManager::onDestroy() {
    if (gameState == GameState::Paused) audioGameStateChanged(runStateOf(*this), true);
}

void SceneManager::gameOver() {
    // The run's end is recorded and its menu opens: the step counts as out of play.
    engine()->noteStepOutOfPlay();
    if (GameCamera* live = runStateOf(*this).main<GameCamera>().get()) live->enableFilter(true);
    gameState = GameState::GameOver;
    RunStatistics::counted(*engine(), "game_overs");
    if (gameManager) RunStatistics::ballFell(*engine(), gameManager->gameDifficulty);
    if (RunRecorder* recorder = RunRecorder::find(*engine())) recorder->runEnded(gameManager ? gameManager->gems : 0);
    // With an interstitial on screen the ad placement opens the menu when the ad closes.
    if (!adsShowGameOverAd(runStateOf(*this))) menusGameOver(runStateOf(*this));
}

void SceneManager::pause() {
    engine()->time().setTimeScale(0.0f);
    audioGameStateChanged(runStateOf(*this), false);
    menusUpdateUI(runStateOf(*this));
    menusShowTimer(runStateOf(*this), false);
    if (gameState == GameState::Resuming) {
        // Paused again mid count-down: the blend goes on from where it is.
        if (GameCamera* live = runStateOf(*this).main<GameCamera>().get()) live->enableFilter(true);
    } else {
        pauseTimer = 0.0f;
        if (GameCamera* live = runStateOf(*this).main<GameCamera>().get()) live->pause();
    }
    gameState = GameState::Paused;
}

void SceneManager::resume() {
    gameState = GameState::Resuming;
    menusUpdateUI(runStateOf(*this));
    audioGameStateChanged(runStateOf(*this), true);
    if (pauseTimer >= 1.0f) menusShowTimer(runStateOf(*this), true);
    if (GameCamera* live = runStateOf(*this).main<GameCamera>().get()) live->enableFilter(false);
}

void SceneManager::openGameOverPanel() { menusGameOver(runStateOf(*this)); }

void SceneManager::halt() {
    gameState = GameState::GameOver;
    engine()->time().setTimeScale(0.0f);
    if (GameCamera* live = runStateOf(*this).main<GameCamera>().get()) live->enableFilter(true);
}

void SceneManager::retry() {
    // Each run starts from a fresh scene, as from the menu, so that nothing the last run left
    // (the physics world, objects on their way out, the camera) shapes the next: a run recorded
    // by itself then plays again the same.
    if (engine::Engine* e = engine()) e->loadScene(e->scene().name());
}

}  // namespace game
