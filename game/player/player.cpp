#include "game/player/player.h"

#include <cmath>
#include <utility>

#include <glm/geometric.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/render/render_context.h"
#include "game/core/layers.h"
#include "game/core/sounding_surfaces.h"
#include "game/core/run_state.h"

namespace game {

namespace {

// The follow camera hangs about 3.6 units from the ball, further while it lags behind: the
// ball's sounds are heard at full volume from there and fall off only beyond.
constexpr float kFullVolumeDistance = 6.0f;

}  // namespace

void Sound::init() {
    engine::AudioSource* s = source.get();
    if (!s) return;
    s->clip = clip;
    s->volume = volume;
    s->pitch = pitch;
    s->spatialBlend = 1.0f;
    s->minDistance = kFullVolumeDistance;
    s->playOnAwake = false;
}

void Player::onCreate() {
    RunState& run = runStateOf(*this);
    run.setMain(*this);
    run.ball = &transform();
    gameObject().setLayer(kBallLayer);
    copySurfaceMaterials();
    // One source per surface kind and one for the jump, so that sounds of different kinds overlap.
    for (Sound& sound : hitSounds) {
        auto& source = gameObject().addComponent<engine::AudioSource>();
        source.output = audioOutput;
        sound.source = &source;
        sound.init();
    }
    auto& source = gameObject().addComponent<engine::AudioSource>();
    source.output = audioOutput;
    jumpSound.source = &source;
    jumpSound.init();
}

void Player::onStart() {
    rb = gameObject().getComponent<engine::Rigidbody>();
    if (auto* context = engine()->service<engine::RenderContext>()) {
        context->globals().setFloat("_PlayerRadius", playerRadius);
        context->globals().setColor("_PlayerColor", playerAmbientColor);
    }
}

void Player::roll(float x, float z) {
    engine::Rigidbody* body = rb.get();
    if (!body) return;
    // A ball far behind the origin is being reset or has been left behind by a shift.
    if (transform().position().z < -20.0f) return;
    // One non-finite push would make the ball's whole state NaN for good (no fall, no game over).
    if (!std::isfinite(x) || !std::isfinite(z)) return;
    body->addTorque(glm::vec3(torque * z, 0.0f, -torque * x), forceMode);
    body->addForce(glm::vec3(power * x, 0.0f, power * z), forceMode);
}

void Player::jump() {
    jumpLife = kJumpPreservation;
    // A resting body reports no contacts; waking it lets the next step find the ground again.
    if (engine::Rigidbody* body = rb.get()) body->wakeUp();
}

void Player::onPhysicsStep() {
    if (jumpLife > 0) {
        if (collisionLife > 0) {
            if (engine::Rigidbody* body = rb.get())
                body->addForce(glm::vec3(0.0f, jumpImpulse * jumpPower, 0.0f), engine::ForceMode::VelocityChange);
            if (engine::AudioSource* source = jumpSound.source.get()) {
                source->volume = jumpImpulse * jumpSound.volume;
                source->stop();
                source->play();
            }
            jumpLife = 0;
        } else {
            jumpLife -= 1;
        }
    }
    if (collisionLife > 0) collisionLife -= 1;
    jumpImpulse *= 0.8f;
}

void Player::onContactStay(const engine::Contact& contact) {
    const glm::vec3 centre = transform().position();
    for (const engine::ContactPoint& p : contact.points) {
        const glm::vec3 towardsCentre = centre - p.point;
        const float length = glm::length(towardsCentre);
        if (length <= 0.0f) continue;  // a point at the centre gives no direction
        jumpImpulse = std::max(jumpImpulse, towardsCentre.y / length);
    }
    collisionLife = kJumpPreservation;
}

void Player::onContactEnter(const engine::Contact& contact) {
    hitVelocity = glm::length(contact.impulse) / engine()->time().fixedDeltaTime();
    if (hitVelocity <= hitThreshold) return;
    hitMat = surfaceKind(contact.collider);
    Sound& sound = hitSounds[static_cast<std::size_t>(hitMat)];
    engine::AudioSource* source = sound.source.get();
    if (!source) return;
    const double playing = source->time();
    if (playing > 0.0 && playing < timeThreshold) return;
    source->volume = hitVolume * sound.volume * hitVelocity * sound.volume;
    source->stop();
    source->play();
}

void Player::copySurfaceMaterials() {
    // Without a live audio manager the ball keeps its own (authored or empty) materials.
    const SoundingSurfaces* audio = runStateOf(*this).soundingSurfaces();
    if (!audio) return;
    SurfaceMaterials materials = audio->surfaceMaterials();
    woodMat = std::move(materials.wood);
    metallMat = std::move(materials.metal);
    paperMat = std::move(materials.paper);
}

int Player::surfaceKind(const engine::Collider* collider) const {
    if (!collider) return kDefaultSound;
    const engine::PhysicsMaterial* material = collider->sharedMaterial().get();
    // A collider without a material never matches a missing sounding material.
    if (!material) return kDefaultSound;
    if (material == woodMat.get()) return kWoodSound;
    if (material == metallMat.get()) return kMetalSound;
    if (material == paperMat.get()) return kPaperSound;
    return kDefaultSound;
}

}  // namespace game
