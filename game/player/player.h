#pragma once
// Player: the ball the player steers. Turns steering into force and torque, jumps with a short
// grace time on both sides of a ground contact, and plays surface-dependent hit sounds.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>

#include <glm/vec4.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "engine/physics/physics_material.h"
#include "engine/physics/rigidbody.h"

namespace game {

// One of the ball's sounds: a clip with its level, played by a source of its own.
struct Sound {
    std::string name;
    std::shared_ptr<engine::AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    engine::Ref<engine::AudioSource> source;  // made by the ball at its creation

    Sound() = default;
    explicit Sound(std::string label) : name(std::move(label)) {}

    // Sets the source up to play the clip at the record's volume and pitch, heard from the ball.
    void init();

    static constexpr auto fields() {
        return std::tuple{engine::field("name", &Sound::name), engine::field("clip", &Sound::clip),
                          engine::field("volume", &Sound::volume), engine::field("pitch", &Sound::pitch)};
    }
};

class Player : public engine::Behaviour {
public:
    // Surface kinds, which index hitSounds.
    static constexpr int kDefaultSound = 0;
    static constexpr int kWoodSound = 1;
    static constexpr int kMetalSound = 2;
    static constexpr int kPaperSound = 3;
    // Physics steps a jump request, and a contact, stay alive.
    static constexpr int kJumpPreservation = 6;

    // The live ball.

    engine::Ref<engine::Rigidbody> rb;
    float power = 12.0f;
    float torque = 10.0f;
    float jumpPower = 2.0f;
    float playerRadius = 0.5f;
    glm::vec4 playerAmbientColor{0.0f, 0.0f, 0.0f, 1.0f};
    engine::MixerGroup audioOutput = engine::MixerGroup::Master;
    Sound jumpSound{"jump"};
    float hitThreshold = 100.0f;
    float timeThreshold = 0.2f;
    float hitVolume = 0.001f;
    std::array<Sound, 4> hitSounds{Sound("default"), Sound("wood"), Sound("metall"), Sound("paper")};
    std::shared_ptr<engine::PhysicsMaterial> woodMat;
    std::shared_ptr<engine::PhysicsMaterial> metallMat;
    std::shared_ptr<engine::PhysicsMaterial> paperMat;
    float jumpImpulse = 0.0f;
    std::int32_t jumpLife = 0;
    std::int32_t collisionLife = 0;
    engine::ForceMode forceMode = engine::ForceMode::Impulse;
    float hitVelocity = 0.0f;
    std::int32_t hitMat = 0;

    static constexpr auto fields() {
        using engine::field;
        return std::tuple{field("power", &Player::power), field("torque", &Player::torque),
                          field("jumpPower", &Player::jumpPower), field("PlayerRadius", &Player::playerRadius),
                          field("PlayerAmbientColor", &Player::playerAmbientColor),
                          field("audioOutput", &Player::audioOutput), field("jumpSound", &Player::jumpSound),
                          field("hitThreshold", &Player::hitThreshold), field("timeThreshold", &Player::timeThreshold),
                          field("hitVolume", &Player::hitVolume), field("hitSounds", &Player::hitSounds),
                          field("woodMat", &Player::woodMat), field("metallMat", &Player::metallMat),
                          field("paperMat", &Player::paperMat), field("forceMode", &Player::forceMode)};
    }

    // Steering for one physics step; inputs in [-1, 1] already multiplied by the step length.
    void roll(float x, float z);
    // Asks for a jump; it happens as soon as the ball touches something within the grace time.
    void jump();

    void onCreate() override;
    void onStart() override;
    void onPhysicsStep() override;
    void onContactEnter(const engine::Contact& contact) override;
    void onContactStay(const engine::Contact& contact) override;

    // The surface kind of a collider's shared material: wood, metal, paper or the default.
    int surfaceKind(const engine::Collider* collider) const;

private:
    // Takes the three sounding surface materials from the live audio manager.
    void copySurfaceMaterials();
};

}  // namespace game
