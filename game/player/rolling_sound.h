#pragma once
// RollingSound: the noise of the ball rolling. One looping source per surface kind; the kind
// under the ball is heard, louder and higher the faster the ball goes, and nothing in the air.
#include <array>
#include <tuple>

#include "engine/audio/audio_mixer.h"
#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "engine/physics/rigidbody.h"
#include "game/player/player.h"

namespace game {

class RollingSound : public engine::Behaviour {
public:
    // Loops indexed by the ball's surface kinds (Player::kDefaultSound ... kPaperSound).
    std::array<Sound, 4> rollSounds{Sound("default"), Sound("wood"), Sound("metall"), Sound("paper")};
    engine::MixerGroup output = engine::MixerGroup::Sfx;
    float fullSpeed = 8.0f;      // units per second at which a loop plays at its record's volume
    float minPitch = 0.6f;       // pitch factor of a slow roll...
    float maxPitch = 1.5f;       // ...and at fullSpeed and above
    float fadeTime = 0.06f;      // seconds a level takes to slide over the full scale
    float groundSupport = 0.5f;  // a contact carries the ball when the way up to its centre rises more than this

    static constexpr auto fields() {
        using engine::field;
        using R = RollingSound;
        return std::tuple{field("rollSounds", &R::rollSounds), field("output", &R::output),
                          field("fullSpeed", &R::fullSpeed),   field("minPitch", &R::minPitch),
                          field("maxPitch", &R::maxPitch),     field("fadeTime", &R::fadeTime),
                          field("groundSupport", &R::groundSupport)};
    }

    // The surface kind the ball last rolled on, and whether it rolls on it now.
    int surface() const { return surface_; }
    bool onGround() const { return groundSteps_ > 0; }
    // The level a loop plays at now (0 when silent).
    float level(int kind) const { return levels_[static_cast<std::size_t>(kind)]; }

    void onCreate() override;
    void onStart() override;
    void onPhysicsStep() override;
    void onContactStay(const engine::Contact& contact) override;

private:
    engine::Ref<engine::Rigidbody> body_;
    engine::Ref<Player> player_;
    int surface_ = Player::kDefaultSound;
    int groundSteps_ = 0;  // physics steps the last carrying contact still counts
    std::array<float, 4> levels_{};
};

}  // namespace game
