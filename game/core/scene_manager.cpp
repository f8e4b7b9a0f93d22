#include "game/core/scene_manager.h"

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
#include "game/core/run_statistics.h"
#include "game/course/platform_manager.h"
#include "game/player/game_camera.h"
#include "game/player/player.h"
#include "game/services/game_ad_manager.h"
#include "game/ui/game_menu_manager.h"

namespace game {

namespace {
const glm::vec3 kStartSpin(5.0f, 0.0f, 0.0f);  // a forward roll about x
const glm::vec3 kStartPlatformPosition(0.0f, 1.0f, 0.0f);

engine::Rigidbody* bodyOf(const engine::Ref<engine::Transform>& ball) {
    return ball ? ball->gameObject().getComponent<engine::Rigidbody>() : nullptr;
}

// The in-game menus, the audio manager and the ad placement may be missing from a scene
// (a bare test scene): every call to them goes through these checks.
void menusUpdateUI() {
    if (GameMenuManager::Main) GameMenuManager::Main->updateUI();
}
void menusShowTimer(bool state) {
    if (GameMenuManager::Main) GameMenuManager::Main->showTimer(state);
}
void menusSetTimer(int number) {
    if (GameMenuManager::Main) GameMenuManager::Main->setTimer(number);
}
void menusGameOver() {
    if (GameMenuManager::Main) GameMenuManager::Main->GameOver();
}
void audioGameStateChanged(bool playing) {
    if (AudioManager::Instance) AudioManager::Instance->OnGameStateChanged(playing);
}
bool adsShowGameOverAd() {
    return GameAdManager::Main && GameAdManager::Main->ShowGameOverAd();
}

// A skin name is a plain template name: one that could step out of the skin folder is refused.
bool isPlainName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}
}  // namespace

void SceneManager::onCreate() {
    Main = this;
    const engine::GameObject* skin = nullptr;
    const std::string skinName =
        GameManager::Instance ? GameManager::Instance->GetSelectedSkinName() : std::string(GameManager::DEFAULT_SKIN);
    if (isPlainName(skinName)) {
        try {
            skin = engine()->templates().find(std::string(PLAYER_DIRECTORY) + skinName);
        } catch (const engine::ContentError&) {
            // A stored skin this content lacks or cannot read plays as the error skin; the
            // default skin is part of the content itself, so its fault is the content's.
            if (skinName == GameManager::DEFAULT_SKIN) throw;
            skin = nullptr;
        }
    }
    if (!skin) skin = errorSkin.get();
    if (skin) player = &engine()->instantiate(*skin).transform();
}

void SceneManager::onStart() {
    Game = GameManager::Instance;
    if (player) {
        player->setParent(ContentManager::content.get(), true);
        player->setLocalPosition(playerStartPos);
        if (auto* body = bodyOf(player)) body->setAngularVelocity(kStartSpin);
    }
    if (Game) Game->GameDifficulty = GameManager::GAME_DIFFICULTY_MIN;
    // The screen keeps the orientation it has: desktop windows and the phone build both hold landscape.
    UpdateShaderProperties();
    if (PlatformManager::Main) PlatformManager::Main->OnGameStart();
    RunStatistics::begin(*engine());
}

void SceneManager::UpdateShaderProperties() {
    auto* render = engine()->service<engine::RenderContext>();
    if (!render) return;
    auto& globals = render->globals();
    globals.setFloat("_ShadowHardness", ShadowHardness);
    globals.setFloat("_S_Atten", Attenuation);
    globals.setColor("_ColSky", SkyColor);
    globals.setColor("_ColHor", HorizonColor);
    globals.setColor("_ColGrn", GroundColor);
    globals.setColor("_ColEnv", (SkyColor + HorizonColor + GroundColor) / 3.0f);
}

void SceneManager::onPhysicsStep() {
    if (gameState != GAME || !player) return;
    if (player->position().y < DieHeight) GameOver();
    if (gameState == GAME) {
        // A contact keeps the ball's collision life at its top for about a step.
        const Player* ball = Player::Main.get();
        const bool touching = ball && ball->collisionLife >= Player::JUMP_PRESERVATION - 1;
        RunStatistics::ballStepped(*engine(), player->position().z + ContentManager::offsetSum.z, touching);
    }
    if (gameState == GAME && Game) {
        const float courseZ = player->position().z + ContentManager::offsetSum.z;
        Game->Score = std::max(Game->Score, courseZ * GameManager::WORLD_SCALE);
    }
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
    if (gameState == PAUSED) pauseTimer = std::min(pauseTimer + realDelta, 1.0f);
    if (gameState == RESUMING) {
        pauseTimer = std::max(pauseTimer - 0.5f * realDelta, 0.0f);
        menusSetTimer(static_cast<int>(pauseTimer * 3.0f) + 1);
        if (pauseTimer == 0.0f) {
            menusShowTimer(false);
            gameState = GAME;
            eng.time().setTimeScale(1.0f);
            if (GameCamera::Main) GameCamera::Main->Resume();
        }
    }
}

void SceneManager::onDestroy() {
    if (gameState == PAUSED) audioGameStateChanged(true);
}

void SceneManager::GameOver() {
    if (GameCamera::Main) GameCamera::Main->EnableFilter(true);
    gameState = GAME_OVER;
    RunStatistics::counted(*engine(), "game_overs");
    if (Game) RunStatistics::ballFell(*engine(), Game->GameDifficulty);
    // With an interstitial on screen the ad placement opens the menu when the ad closes.
    if (!adsShowGameOverAd()) menusGameOver();
}

void SceneManager::Pause() {
    engine()->time().setTimeScale(0.0f);
    audioGameStateChanged(false);
    menusUpdateUI();
    menusShowTimer(false);
    if (gameState == RESUMING) {
        // Paused again mid count-down: the blend goes on from where it is.
        if (GameCamera::Main) GameCamera::Main->EnableFilter(true);
    } else {
        pauseTimer = 0.0f;
        if (GameCamera::Main) GameCamera::Main->Pause();
    }
    gameState = PAUSED;
}

void SceneManager::Resume() {
    gameState = RESUMING;
    menusUpdateUI();
    audioGameStateChanged(true);
    if (pauseTimer >= 1.0f) menusShowTimer(true);
    if (GameCamera::Main) GameCamera::Main->EnableFilter(false);
}

void SceneManager::Retry() {
    pauseTimer = 0.0f;
    audioGameStateChanged(true);
    menusShowTimer(false);
    menusUpdateUI();
    gameState = RESUMING;
    if (ContentManager::Main) ContentManager::Main->clear();
    if (player) {
        player->setPosition(playerStartPos);
        if (auto* body = bodyOf(player)) {
            body->setVelocity(glm::vec3(0.0f));
            body->setAngularVelocity(kStartSpin);
        }
    }
    if (startPlatform) {
        engine::GameObject& platform = engine()->instantiate(*startPlatform, ContentManager::content.get());
        platform.transform().setPosition(kStartPlatformPosition);
    }
    if (Game) Game->GameDifficulty = GameManager::GAME_DIFFICULTY_MIN;
    if (GameCamera::Main) GameCamera::Main->Retry();
    if (PlatformManager::Main) PlatformManager::Main->OnGameStart();
}

}  // namespace game
