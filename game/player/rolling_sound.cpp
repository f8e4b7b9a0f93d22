#include "game/player/rolling_sound.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/contact.h"

namespace game {

namespace {
// Contacts are reported after each step; one step without one (a seam, a bump) is not a flight.
constexpr int kGroundGraceSteps = 2;
// Below this a loop is stopped rather than played unheard.
constexpr float kSilent = 0.001f;
}  // namespace

void RollingSound::onCreate() {
    // The loops sit on a child of their own, beside the ball's five sounds rather than among them.
    engine::Scene* scene = gameObject().scene();
    if (!scene) return;
    engine::GameObject& holder = scene->createObject("Rolling", &gameObject());
    for (Sound& sound : rollSounds) {
        auto& source = holder.addComponent<engine::AudioSource>();
        source.output = output;
        sound.source = &source;
        sound.init();
        source.loop = true;
        source.volume = 0.0f;
    }
}

void RollingSound::onStart() {
    body_ = gameObject().getComponent<engine::Rigidbody>();
    player_ = gameObject().getComponent<Player>();
}

void RollingSound::onContactStay(const engine::Contact& contact) {
    const glm::vec3 centre = transform().position();
    for (const engine::ContactPoint& p : contact.points) {
        const glm::vec3 up = centre - p.point;
        const float length = glm::length(up);
        if (length <= 0.0f || up.y / length <= groundSupport) continue;
        surface_ = player_ ? player_->surfaceKind(contact.collider) : Player::kDefaultSound;
        groundSteps_ = kGroundGraceSteps;
        return;
    }
}

void RollingSound::onPhysicsStep() {
    const engine::Rigidbody* body = body_.get();
    float speed = body ? glm::length(body->velocity()) : 0.0f;
    if (!std::isfinite(speed)) speed = 0.0f;
    const float pace = fullSpeed > 0.0f ? std::clamp(speed / fullSpeed, 0.0f, 1.0f) : 0.0f;
    const bool rolling = groundSteps_ > 0;
    if (groundSteps_ > 0) --groundSteps_;

    // Levels slide at a fixed rate, full scale in fadeTime: quick to fall silent, never a jump.
    const float step = engine()->time().fixedDeltaTime();
    const float slide = fadeTime > 0.0f ? step / fadeTime : 1.0f;
    for (std::size_t kind = 0; kind < rollSounds.size(); ++kind) {
        const Sound& sound = rollSounds[kind];
        engine::AudioSource* source = sound.source.get();
        if (!source || !sound.clip) continue;
        const bool heard = rolling && static_cast<int>(kind) == surface_;
        float target = heard ? pace * sound.volume : 0.0f;
        if (target < kSilent) target = 0.0f;
        float& level = levels_[kind];
        level = std::clamp(target, level - slide, level + slide);
        source->volume = level;
        source->pitch = sound.pitch * (minPitch + (maxPitch - minPitch) * pace);
        if (level > 0.0f && !source->isPlaying()) {
            source->play();
        } else if (level == 0.0f && source->isPlaying()) {
            source->stop();
        }
    }
}

}  // namespace game
