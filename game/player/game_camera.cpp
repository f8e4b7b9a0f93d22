/*
 * Drives the view from two hooks that take turns. While the run is in play, onPhysicsStep eases
 * position and rotation towards the ball; once the time scale drops below 0.1, onFrame takes over
 * and blends between the two positions that pause() stored. pause() must therefore run before
 * those frames, or they blend from stale points. startAnim weights the opening move, and
 * startPosePending_ makes the first step or frame after onStart take the opening pose again.
 */
#include "game/player/game_camera.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/core/run_conductor.h"
#include "game/core/run_state.h"
#include "game/player/player.h"

namespace game {

namespace {

const glm::vec3 kWorldUp{0.0f, 1.0f, 0.0f};
// The opening move starts this far straight above the ball.
const glm::vec3 kAboveBall{0.0f, 3.0f, 0.0f};
// How far the pause pull-back backs off along the view.
constexpr float kPauseBackOff = 3.0f;

float clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }

// Normalised linear blend, along the shorter way round.
glm::quat nlerp(const glm::quat& from, glm::quat to, float t) {
    t = clamp01(t);
    // A quaternion and its negative are the same rotation; a negative dot product means the blend
    // would go the long way round, so one end is flipped.
    if (glm::dot(from, to) < 0.0f) to = -to;
    return glm::normalize(from * (1.0f - t) + to * t);
}

// The rotation whose forward axis points along `direction`, with its up as close to world up as
// it can be (straight down keeps +z at the top of the picture, as Transform::lookAt does).
glm::quat lookRotation(glm::vec3 direction, const glm::quat& fallback) {
    // With the camera right on the ball there is no direction to normalise, so the given rotation
    // is kept instead of producing NaNs.
    if (glm::dot(direction, direction) < 1e-12f) return fallback;
    direction = glm::normalize(direction);
    // A view direction parallel to the up vector leaves the look rotation undefined, hence the
    // other up axis near vertical.
    const glm::vec3 up = std::abs(direction.y) > 0.9999f ? glm::vec3(0.0f, 0.0f, 1.0f) : kWorldUp;
    return glm::quatLookAtLH(direction, up);
}

}  // namespace

void GameCamera::onCreate() { runStateOf(*this).setMain(*this); }

void GameCamera::onStart() {
    camera_ = gameObject().getComponent<engine::Camera>();
    blurEffect = gameObject().getComponent<BlurEffect>();
    setFieldOfView(gameFOV);
    onGameStart();
    startPosePending_ = true;
    if (BlurEffect* blur = blurEffect.get()) blur->warmUp();
}

void GameCamera::onGameStart() {
    gameOverBlend = 0.0f;
    startAnim = 1.0f;
    enableFilter(false);
    placeAboveBall();
}

void GameCamera::placeAboveBall() {
    startPosePending_ = false;
    if (Player* p = runStateOf(*this).main<Player>().get()) {
        const glm::vec3 target = p->transform().position();
        transform().setPosition(target + kAboveBall);
        transform().lookAt(target, kWorldUp);
    }
}

void GameCamera::pause() {
    enableFilter(true);
    setFieldOfView(gameFOV);
    gamePos = transform().position();
    // Both ends are taken from the pose at this moment; onFrame only moves along the line between
    // them.
    pausePos = gamePos - transform().forward() * kPauseBackOff;
}

// The position is not put back here: the follow in onPhysicsStep eases on from wherever the last
// blended frame left the camera.
void GameCamera::resume() {
    enableFilter(false);
    setFieldOfView(gameFOV);
}

// The opening pose is read from the ball's current position at once, so the ball has to be back at
// its start before this call.
void GameCamera::retry() {
    setFieldOfView(gameFOV);
    onGameStart();
}

void GameCamera::enableFilter(bool state) {
    if (BlurEffect* blur = blurEffect.get()) blur->setEnabled(state);
}

void GameCamera::setFieldOfView(float fov) {
    if (engine::Camera* camera = camera_.get()) camera->fieldOfView = fov;
}

void GameCamera::onPhysicsStep() {
    if (startPosePending_) placeAboveBall();
    RunConductor* scene = runStateOf(*this).conductor();
    Player* p = runStateOf(*this).main<Player>().get();
    if (!scene || !p) return;
    const float step = engine()->time().fixedDeltaTime();
    engine::Transform& self = transform();

    if (scene->currentState() == GameState::Game) {
        const glm::vec3 ballPos = p->transform().position();
        glm::vec3 target = ballPos + offset;
        if (startAnim > 0.0f) {
            // Falls by 0.5 per second of play, so the opening move lasts two seconds; at 1 the
            // target is straight above the ball, at 0 it is the normal offset.
            startAnim = clamp01(startAnim - 0.5f * step);
            target = glm::mix(ballPos + offset, ballPos + kAboveBall, startAnim);
        }
        targetPos = target;
        glm::vec3 position = self.position();
        // Closes a fixed share of the gap each step: with speed 2 and a step of 0.02 s, 4 percent
        // of it.
        position += (targetPos - position) * speed * step;
        // Only ever lifts: at y 1.5 with minY 2 it adds 0.5, and above minY it adds nothing.
        position += kWorldUp * std::max(minY - position.y, 0.0f);
        self.setPosition(position);
        const glm::quat current = self.rotation();
        // Early in the opening move the camera turns almost fully to the ball each step, then
        // slackens to lookSpeed * step as startAnim reaches 0.
        const float turn = glm::mix(lookSpeed * step, 1.0f, startAnim);
        self.setRotation(nlerp(current, lookRotation(ballPos - position, current), turn));
    } else if (scene->currentState() == GameState::GameOver) {
        gameOverBlend += step;
        // The weight itself grows with time, so levelling towards the identity rotation starts
        // gently; the position stays where it was.
        self.setRotation(nlerp(self.rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), gameOverBlend * step));
    }
}

void GameCamera::onFrame() {
    if (startPosePending_) placeAboveBall();
    if (engine()->time().timeScale() >= 0.1f) return;
    RunConductor* scene = runStateOf(*this).conductor();
    if (!scene) return;
    const float t = clamp01(scene->pauseBlend());
    // Smoothstep, flat at both ends so the pull-back starts and stops softly: t = 0.25 gives about
    // 0.16, t = 0.5 gives 0.5.
    pauseState = t * t * (3.0f - 2.0f * t);
    transform().setPosition(glm::mix(gamePos, pausePos, pauseState));
    setFieldOfView(glm::mix(gameFOV, pauseFOV, pauseState));
}

}  // namespace game
