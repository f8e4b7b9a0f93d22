// The mix as a player hears it from the follow camera at the default volumes: the ball's jumps
// and hits and the gems stand clearly above the music, and none of them with the music clips.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "game/audio/audio_manager.h"
#include "game/core/run_state.h"
#include "game/objects/gem.h"
#include "game/player/player.h"
#include "player_world.h"

namespace {

using game::Player;

double decibels(double amplitude) {
    return 20.0 * std::log10(std::max(amplitude, 1e-9));
}
double peakOf(const engine::AudioClip& clip) {
    int peak = 0;
    const engine::PcmSound sound = clip.decodeAll();
    for (std::int16_t s : sound.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak / 32768.0;
}
// RMS over the whole clip, or over its loudest window of `seconds` (how loud a short effect sounds).
double rmsOf(const engine::AudioClip& clip, double seconds = 0.0) {
    const std::vector<std::int16_t> samples = clip.decodeAll().samples;
    const std::size_t window =
        seconds > 0.0 ? static_cast<std::size_t>(seconds * clip.sampleRate() * clip.channels()) : samples.size();
    double sum = 0.0, loudest = 0.0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        sum += static_cast<double>(samples[i]) * samples[i];
        if (i >= window) sum -= static_cast<double>(samples[i - window]) * samples[i - window];
        if (i + 1 >= std::min(window, samples.size())) loudest = std::max(loudest, sum);
    }
    return std::sqrt(loudest / static_cast<double>(std::min(window, samples.size()))) / 32768.0;
}

class SoundMix : public ::testing::Test {
protected:
    void SetUp() override {
        world.engine().loadSceneNow("Meadow");
        world.frames(30, 0.02);
        backend = dynamic_cast<engine::NullAudioBackend*>(&engine::AudioSystem::of(world.engine()).backend());
        ASSERT_NE(backend, nullptr);
        ASSERT_TRUE(game::RunState::of(world.engine()).main<game::Player>() && game::RunState::of(world.engine()).main<game::AudioManager>());
    }
    // The gain the voice playing `clip` is heard with after the next frame.
    float heardGain(const std::shared_ptr<engine::AudioClip>& clip) {
        world.frames(1, 0.02);
        for (const engine::VoiceOutput& voice : backend->heard())
            if (voice.clip == clip) return voice.gain;
        return 0.0f;
    }

    player_test::PlayerWorld world;
    engine::NullAudioBackend* backend = nullptr;
};

TEST_F(SoundMix, EffectsSitClearlyAboveTheMusicAtDefaultVolumes) {
    // Every track at full volume (after its fade-in) through the music group at its default level.
    const float musicGain = engine::AudioSystem::of(world.engine()).mixer().gain(engine::MixerGroup::Music);
    double musicRms = 0.0, musicPeak = 0.0;
    for (const auto& track : game::RunState::of(world.engine()).main<game::AudioManager>()->gameMusics) {
        ASSERT_TRUE(track);
        musicRms = std::max(musicRms, rmsOf(*track) * musicGain);
        musicPeak = std::max(musicPeak, peakOf(*track) * musicGain);
    }
    EXPECT_NEAR(decibels(musicRms / musicGain), -18.0, 1.0) << "tracks mastered to -18 dBFS RMS";

    struct Effect {
        const char* name;
        std::shared_ptr<engine::AudioClip> clip;
        float gain;
    };
    std::vector<Effect> effects;
    Player& ball = *game::RunState::of(world.engine()).main<game::Player>();
    // A jump off flat ground.
    ball.jumpImpulse = 1.0f;
    ball.collisionLife = Player::kJumpPreservation;
    ball.jump();
    effects.push_back({"jump", ball.jumpSound.clip, heardGain(ball.jumpSound.clip)});
    // A hard landing on the course.
    engine::Contact landing;
    landing.collider = nullptr;
    landing.points.push_back({ball.transform().position() - glm::vec3(0, 0.5f, 0), glm::vec3(0, 1, 0), 0.0f});
    landing.impulse = glm::vec3(0, 600.0f * world.engine().time().fixedDeltaTime(), 0);
    ball.onContactEnter(landing);
    const auto& hit = ball.hitSounds[Player::kDefaultSound].clip;
    effects.push_back({"hit", hit, heardGain(hit)});
    // A gem picked up where the ball is.
    engine::GameObject& gemObject =
        world.engine().instantiate(world.engine().templates().get("Course/Gem"), ball.transform().position(),
                                   glm::quat(1, 0, 0, 0));
    auto* gem = gemObject.getComponent<game::Gem>();
    ASSERT_NE(gem, nullptr);
    gem->onTriggerEnter(*ball.gameObject().getComponent<engine::Collider>());
    ASSERT_TRUE(gem->audio_);
    effects.push_back({"gem", gem->audio_->clip, heardGain(gem->audio_->clip)});

    for (const Effect& effect : effects) {
        ASSERT_TRUE(effect.clip) << effect.name;
        ASSERT_GT(effect.gain, 0.0f) << effect.name << " is not heard";
        const double loud = rmsOf(*effect.clip, 0.05) * effect.gain;
        EXPECT_GT(decibels(loud) - decibels(musicRms), 8.0) << effect.name << " does not stand above the music";
        EXPECT_LT(peakOf(*effect.clip) * effect.gain + musicPeak, 1.0) << effect.name << " over the music clips";
    }
}

}  // namespace
