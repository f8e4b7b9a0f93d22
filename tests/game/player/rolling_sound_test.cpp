// The rolling noise: the loop of the surface under the ball, following its speed, silent in the air.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody.h"
#include "game/player/player.h"
#include "game/player/rolling_sound.h"
#include "player_world.h"

namespace {

using game::Player;
using game::RollingSound;

// Checks the looping noise of a rolling ball against a real physics world. The fixture spawns one
// ball skin and lays two floors 500 units apart, one with the wood material and one without any. A
// test places the ball, drives it with `roll`, then compares the audio source of a surface kind
// with the volume configured for that kind. Physics steps bring the contacts up to date, so
// position and speed must be set before stepping and the sound read afterwards. The last test
// leaves the fixture aside and spawns each ball template found in the content folders.
class Rolling : public ::testing::Test {
protected:
    void SetUp() override {
        ball = &world.spawn("Prefabs/Players/SKIN_earth");
        player = ball->getComponent<Player>();
        rolling = ball->getComponent<RollingSound>();
        ASSERT_NE(rolling, nullptr) << "the ball template carries no RollingSound";
        world.physicsSteps(1);
        body = player->rb.get();
        player->woodMat = wood;
        floor({0, -0.5f, 0}, wood);
        floor({500, -0.5f, 0}, nullptr);  // a plain surface: the default kind
    }

    // The box is 1 high and `at` is its centre, so a floor placed at y -0.5 has its top face at y
    // 0. With a width of 200 the wood covers x -100 to 100 and the plain floor 400 to 600, so the
    // ball can never touch both.
    void floor(const glm::vec3& at, std::shared_ptr<engine::PhysicsMaterial> material) {
        engine::GameObject& object = world.engine().scene().createObject("Floor");
        object.transform().setPosition(at);
        auto& box = object.addComponent<engine::BoxCollider>();
        box.size = glm::vec3(200, 1, 200);
        box.material = std::move(material);
    }
    // Rolls along z at `speed` for `steps` physics steps (the test holds the speed against drag).
    void roll(float speed, int steps) {
        for (int i = 0; i < steps; ++i) {
            // Set again before each step, because drag and friction would otherwise slow the ball.
            // The vertical speed is passed through unchanged so that gravity and the floor still
            // decide whether it touches.
            body->setVelocity({0, body->velocity().y, speed});
            world.physicsSteps(1);
        }
    }
    // The live source, whose volume and pitch change with the speed. `volume` below reads the
    // configured value of the same entry, which is the ceiling the live one is measured against.
    engine::AudioSource& loop(int kind) { return *rolling->rollSounds[static_cast<std::size_t>(kind)].source; }
    float volume(int kind) { return rolling->rollSounds[static_cast<std::size_t>(kind)].volume; }

    player_test::PlayerWorld world;
    std::shared_ptr<engine::PhysicsMaterial> wood = std::make_shared<engine::PhysicsMaterial>();
    // These pointers refer to objects living in `world`; the fixture does not own them, and SetUp
    // fills them anew for each test.
    engine::GameObject* ball = nullptr;
    Player* player = nullptr;
    RollingSound* rolling = nullptr;
    engine::Rigidbody* body = nullptr;
};

TEST_F(Rolling, TheLoopOfTheSurfaceFollowsTheSpeed) {
    for (int kind = 0; kind < 4; ++kind) {
        ASSERT_TRUE(rolling->rollSounds[static_cast<std::size_t>(kind)].source);
        EXPECT_TRUE(loop(kind).loop);
        EXPECT_NE(loop(kind).clip, nullptr) << rolling->rollSounds[static_cast<std::size_t>(kind)].name;
        EXPECT_EQ(loop(kind).output, engine::MixerGroup::Sfx);
    }
    body->setPosition({0, 0.5f, 0});
    roll(0.5f * rolling->fullSpeed, 30);
    ASSERT_TRUE(rolling->onGround());
    EXPECT_EQ(rolling->surface(), Player::kWoodSound);
    EXPECT_TRUE(loop(Player::kWoodSound).isPlaying());
    // Half speed gives half the configured volume: a configured 0.8 would have to land between
    // 0.37 and 0.43.
    EXPECT_NEAR(loop(Player::kWoodSound).volume, 0.5f * volume(Player::kWoodSound), 0.03f);
    // Kept in a local because the faster roll below changes the pitch of the same source.
    const float halfPitch = loop(Player::kWoodSound).pitch;
    EXPECT_FALSE(loop(Player::kDefaultSound).isPlaying());

    roll(2.0f * rolling->fullSpeed, 30);  // beyond full speed: full volume, highest pitch
    EXPECT_NEAR(loop(Player::kWoodSound).volume, volume(Player::kWoodSound), 0.01f);
    EXPECT_NEAR(loop(Player::kWoodSound).pitch, rolling->maxPitch, 1e-4f);
    EXPECT_GT(loop(Player::kWoodSound).pitch, halfPitch);

    // Onto a plain surface: its loop takes over and the wood falls silent.
    body->setPosition({500, 0.5f, 0});
    roll(rolling->fullSpeed, 30);
    EXPECT_EQ(rolling->surface(), Player::kDefaultSound);
    EXPECT_TRUE(loop(Player::kDefaultSound).isPlaying());
    EXPECT_NEAR(loop(Player::kDefaultSound).volume, volume(Player::kDefaultSound), 0.01f);
    EXPECT_FALSE(loop(Player::kWoodSound).isPlaying());
    // Compared exactly: the fade must have ended at zero within the 30 steps, not merely become
    // quiet.
    EXPECT_EQ(rolling->level(Player::kWoodSound), 0.0f);

    // At rest: silent although touching.
    roll(0.0f, 30);
    EXPECT_FALSE(loop(Player::kDefaultSound).isPlaying());
}

TEST_F(Rolling, NothingIsHeardInTheAir) {
    body->setPosition({0, 0.5f, 0});
    roll(rolling->fullSpeed, 20);
    // Without this the silence checked below would prove nothing, since the loop might never have
    // started.
    ASSERT_TRUE(loop(Player::kWoodSound).isPlaying());
    body->setPosition({0, 80, 0});  // flying fast, spinning: still nothing touches it
    body->setAngularVelocity({20, 0, 0});
    // `roll` writes only the linear velocity, so the spin set above is not overwritten by it.
    roll(rolling->fullSpeed, 10);
    EXPECT_FALSE(rolling->onGround());
    for (int kind = 0; kind < 4; ++kind) {
        EXPECT_FALSE(loop(kind).isPlaying()) << kind;
        EXPECT_EQ(rolling->level(kind), 0.0f) << kind;
    }
}

// Every ball skin rolls audibly: each template carries the loops, all four with a clip.
TEST(RollingSkins, EverySkinCarriesTheRollingLoops) {
    player_test::PlayerWorld world;
    int skins = 0;
    for (const auto& root : world.engine().content().roots()) {
        const std::filesystem::path folder = root / "templates" / "Prefabs" / "Players";
        // A content root need not hold any players, and iterating a missing folder would throw.
        if (!std::filesystem::is_directory(folder)) continue;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().extension() != ".json") continue;
            // The file SKIN_earth.json becomes "Prefabs/Players/SKIN_earth", the form `spawn`
            // takes.
            const std::string name = "Prefabs/Players/" + entry.path().stem().string();
            engine::GameObject& ball = world.spawn(name);
            const auto* rolling = ball.getComponent<RollingSound>();
            ASSERT_NE(rolling, nullptr) << name << " has no RollingSound";
            for (const game::Sound& loop : rolling->rollSounds) EXPECT_NE(loop.clip, nullptr) << name << " " << loop.name;
            ++skins;
        }
    }
    // Guards against an empty pass: if no folder were found, the loops would check nothing and
    // still succeed.
    EXPECT_GE(skins, 2);
}

}  // namespace
