#pragma once
// GameCamera: trails the ball from behind and above after an opening move from straight above it,
// pulls back and zooms in while the game is paused, and levels out after game over.
#include <tuple>

#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "engine/render/camera.h"
#include "game/effects/blur_effect.h"

namespace game {

class GameCamera : public engine::Behaviour {
public:
    // The live camera.

    glm::vec3 offset{0.0f, 2.0f, -3.0f};
    float speed = 2.0f;
    float lookSpeed = 1.0f;
    float minY = 2.0f;
    float gameFOV = 60.0f;
    float pauseFOV = 30.0f;
    glm::vec3 gamePos{0.0f};
    glm::vec3 pausePos{0.0f};
    engine::Ref<engine::Camera> camera_;
    engine::Ref<BlurEffect> blurEffect;
    glm::vec3 targetPos{0.0f};
    float pauseState = 0.0f;
    float gameOverBlend = 0.0f;
    float startAnim = 1.0f;

    static constexpr auto fields() {
        using engine::field;
        return std::tuple{field("offset", &GameCamera::offset), field("speed", &GameCamera::speed),
                          field("lookSpeed", &GameCamera::lookSpeed), field("minY", &GameCamera::minY),
                          field("gameFOV", &GameCamera::gameFOV), field("pauseFOV", &GameCamera::pauseFOV)};
    }

    // The play field of view; a new value shows the next time the camera applies it.
    float gameFov() const { return gameFOV; }
    void setGameFOV(float fov) { gameFOV = fov; }

    // Blur on, remembers where the pause pull-back starts and ends.
    void pause();
    // Blur off, play field of view.
    void resume();
    // Play field of view and a fresh opening move above the ball.
    void retry();
    // Switches the blur image effect.
    void enableFilter(bool state);

    void onCreate() override;
    void onStart() override;
    void onPhysicsStep() override;
    void onFrame() override;

private:
    void onGameStart();
    void placeAboveBall();
    void setFieldOfView(float fov);
    // The ball takes its start position in another start hook, which may run after this one:
    // the opening pose is taken again once every start hook of the scene has run.
    bool startPosePending_ = false;
};

}  // namespace game
