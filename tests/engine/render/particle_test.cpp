// Particle systems: bursts and rates, lifetime, gravity, world and local simulation space.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_setup.h"

namespace {

// Steps particle systems by hand with simulate() and checks their counts and positions; no window
// is attached and nothing is drawn. The fixture holds an engine and one emitter object, and make()
// adds a system to it with steady emission off and automatic start off unless asked for. A test
// then sees only the particles it requests through bursts, a rate or emit(), with the settings in
// place before the first particle is born.
class ParticleTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::registerRenderComponents();
        engine::attachRenderer(game, nullptr);
        object = &game.scene().createObject("Emitter");
    }
    engine::ParticleSystem& make(bool playOnAwake = false) {
        auto& p = object->addComponent<engine::ParticleSystem>();
        p.playOnAwake = playOnAwake;
        p.emissionRate = 0.0f;
        return p;
    }
    engine::Engine game{engine::Content::fromSearchPath(TUMBLEWAY_CONTENT_DIRS), engine::ProjectSettings{}};
    // Belongs to the game's scene, so it is valid only while `game` lives.
    engine::GameObject* object = nullptr;
};

TEST_F(ParticleTest, BurstsAtTheirTimeAndParticlesDieAfterTheirLifetime) {
    auto& p = make();
    p.bursts = {{0.0f, 6}, {0.5f, 4}};
    p.startLifetime = 1.0f;
    p.loop = false;
    p.duration = 2.0f;
    p.play();
    p.simulate(0.1f);
    EXPECT_EQ(p.particleCount(), 6u);
    // 0.6 s: the second burst fell due within this step and the first six are still alive, so 6 +
    // 4 = 10.
    p.simulate(0.5f);
    EXPECT_EQ(p.particleCount(), 10u);
    p.simulate(0.5f);  // 1.1 s: the first six are gone
    EXPECT_EQ(p.particleCount(), 4u);
    // 2.1 s: the later four have outlived their second too, and the cycle of 2 s has run out.
    p.simulate(1.0f);
    EXPECT_EQ(p.particleCount(), 0u);
    EXPECT_FALSE(p.isPlaying()) << "a cycle that does not loop ends";
}

TEST_F(ParticleTest, RateEmitsPerSecondAndStopEndsIt) {
    auto& p = make();
    p.emissionRate = 20.0f;
    p.startLifetime = 10.0f;
    p.play();
    // 50 steps of 0.02 s make one second. Each step is worth 0.4 of a particle, so fractions must
    // carry over between steps; the tolerance of one covers rounding.
    for (int i = 0; i < 50; ++i) p.simulate(0.02f);
    EXPECT_NEAR(static_cast<double>(p.particleCount()), 20.0, 1.0);
    p.stop();
    p.simulate(0.5f);
    EXPECT_NEAR(static_cast<double>(p.particleCount()), 20.0, 1.0) << "stopping keeps the live ones";
    p.stop(true);
    EXPECT_EQ(p.particleCount(), 0u);
}

TEST_F(ParticleTest, GravityPullsDownAndSpeedPushesAlongTheCone) {
    auto& p = make();
    p.startSpeed = 4.0f;
    p.coneAngle = 0.0f;  // straight along +z
    p.gravity = 1.0f;
    p.startLifetime = 5.0f;
    // There is no play() here: emit() adds the particle directly, and simulate() moves it all the
    // same.
    p.emit(1);
    for (int i = 0; i < 50; ++i) p.simulate(0.02f);
    const glm::vec3 at = p.particlePosition(0);
    EXPECT_NEAR(at.z, 4.0f, 0.05f);
    EXPECT_LT(at.y, -4.0f) << "about 9.81 / 2 after one second";
}

TEST_F(ParticleTest, WorldSpaceParticlesStayWhenTheEmitterMovesLocalOnesFollow) {
    auto& world = make();
    world.space = engine::ParticleSpace::World;
    world.startSpeed = 0.0f;
    world.startLifetime = 5.0f;
    world.emit(1);
    engine::GameObject& other = game.scene().createObject("Local");
    auto& local = other.addComponent<engine::ParticleSystem>();
    // The space is left unset, so this half of the test also holds the default to local.
    local.playOnAwake = false;
    local.startSpeed = 0.0f;
    local.startLifetime = 5.0f;
    local.emit(1);
    // Both emitters move after their particle is born and with no simulate() afterwards, so any
    // shift comes from the transform alone.
    object->transform().setPosition({5, 0, 0});
    other.transform().setPosition({5, 0, 0});
    EXPECT_NEAR(world.particlePosition(0).x, 0.0f, 1e-5f);
    EXPECT_NEAR(local.particlePosition(0).x, 5.0f, 1e-5f);
}

TEST_F(ParticleTest, MaxParticlesCapsEmission) {
    auto& p = make();
    p.maxParticles = 5;
    // The fifteen that do not fit are dropped without an error.
    p.emit(20);
    EXPECT_EQ(p.particleCount(), 5u);
}

}  // namespace
