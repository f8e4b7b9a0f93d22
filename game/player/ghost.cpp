/*
 * Replays a recorded track one entry per play step. retry() picks up the track and resets the
 * counters, onPhysicsStep advances the course position or the fade, and present() turns that state
 * into a world position, visibility and tint. course_ stays in course coordinates, so present()
 * can run again each frame without moving the ghost along its track.
 */
#include "game/player/ghost.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/core/run_conductor.h"
#include "game/core/run_state.h"

namespace game {

namespace {
// A track position that can be drawn: a damaged one ends the track there.
std::optional<glm::vec3> drawable(std::optional<glm::vec3> at) {
    if (at && !(std::isfinite(at->x) && std::isfinite(at->y) && std::isfinite(at->z))) return std::nullopt;
    return at;
}
}  // namespace

void Ghost::onCreate() {
    RunState& run = runStateOf(*this);
    run.setMain(*this);
    renderer_ = gameObject().getComponent<engine::MeshRenderer>();
    retry();
}

void Ghost::onStart() { present(); }

void Ghost::onDestroy() { runStateOf(*this).releaseMain(*this); }

void Ghost::retry() {
    track_ = runStateOf(*this).ghostTrack;
    playSteps_ = 0;
    stepsPastEnd_ = 0;
    opacity_ = 1.0f;
    course_.reset();
    // Shows the first entry before play begins; without a track course_ stays empty, which keeps
    // shown() false.
    if (track_) course_ = drawable(track_->at(0));
    present();
}

bool Ghost::shown() const {
    return course_ && opacity_ > 0.0f && runStateOf(*this).settings.ghostOn;
}

void Ghost::onPhysicsStep() {
    const RunConductor* play = runStateOf(*this).conductor();
    if (!track_ || !play || play->currentState() != GameState::Game) return;
    follow();
    // Counted after follow(), so the first play step reads entry 0.
    ++playSteps_;
    present();
}

void Ghost::follow() {
    // Once the end has been met the track is not read again, so good entries after a damaged one
    // cannot bring the ghost back.
    if (stepsPastEnd_ == 0)
        if (const std::optional<glm::vec3> at = drawable(track_->at(playSteps_))) {
            course_ = at;
            return;
        }
    // Past the end: it stays where the run ended and fades out.
    ++stepsPastEnd_;
    const float faded = static_cast<float>(stepsPastEnd_) * engine()->time().fixedDeltaTime();
    // With a step of 0.02 s and fadeTime 0.6, 15 steps past the end give opacity 0.5. A fadeTime
    // of zero or less hides it at once and avoids the division.
    opacity_ = fadeTime > 0.0f ? std::clamp(1.0f - faded / fadeTime, 0.0f, 1.0f) : 0.0f;
}

void Ghost::onFrame() { present(); }

void Ghost::present() {
    const bool show = shown();
    // offsetSum is the floating origin's total shift: course z 1200 with a shift of 1000 draws at
    // 200.
    if (show) transform().setPosition(*course_ - runStateOf(*this).offsetSum);
    engine::MeshRenderer* renderer = renderer_.get();
    if (!renderer) return;
    if (renderer->enabled() != show) renderer->setEnabled(show);
    // appliedOpacity_ starts at -1, which no real opacity equals, so the first shown call fills
    // the block.
    if (!show || opacity_ == appliedOpacity_) return;
    appliedOpacity_ = opacity_;
    block_.setColor("_Color", glm::vec4(glm::vec3(color), color.a * opacity_));
    renderer->setPropertyBlock(block_);
}

}  // namespace game
