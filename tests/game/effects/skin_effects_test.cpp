// The burning and glass skins on their real templates: the ignition ramp and the alternating
// flames on scaled time, and the glass skin's sprung light points.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/render/render_context.h"
#include "engine/render/renderer.h"
#include "game/core/game_manager.h"
#include "game/core/run_state.h"
#include "game/effects/skin_burning.h"
#include "game/effects/skin_glass.h"
#include "game/player/player.h"
#include "game/ui/ui_world.h"

namespace {

constexpr double kFrame = 1.0 / 50.0;

class BurningSkin : public ::testing::Test {
protected:
    void start(const char* scene) {
        world.store->setString("SelectedSkin", "SKIN_burning");
        world.engine->loadSceneNow(scene);
        if (std::string(scene) != "Meadow") {
            // A scene without a course: the ball is cloned by hand.
            const engine::GameObject* ball = world.engine->templates().find("Prefabs/Players/SKIN_burning");
            world.engine->instantiate(*ball);
        }
        world.engine->runFrame(kFrame);
        for (engine::GameObject* o : {world.engine->find("SKIN_burning")})
            if (o) skin = o->getComponent<game::SkinBurning>();
        ASSERT_NE(skin, nullptr);
    }
    float power() const { return skin->material->getFloat("_Power", -1.0f); }

    uitest::World world;
    game::SkinBurning* skin = nullptr;
};

TEST_F(BurningSkin, IgnitesOverTwoSecondsThenAlternatesItsFlamesEveryFive) {
    start("Meadow");
    ASSERT_NE(skin->haloMaterial, nullptr);
    // The holders moved into the course, where the content manager never clears them.
    engine::GameObject* content = world.engine->find("Content");
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(skin->particle1Space->gameObject().parent(), content);
    EXPECT_EQ(skin->particle2Space->gameObject().parent(), content);

    world.run(1.0 - kFrame, kFrame);  // one second of play since creation, the frame before included
    world.engine->runFrame(kFrame);
    EXPECT_NEAR(power(), 0.5f, 0.011f);
    EXPECT_NEAR(skin->haloMaterial->getFloat("_Power"), power(), 1e-6f);
    const glm::vec4 colour = world.render->globals().getVector("_PlayerColor");
    EXPECT_NEAR(colour.r, skin->emitColor.r * power(), 1e-4f);
    EXPECT_NEAR(colour.a, skin->emitColor.a * power(), 1e-4f);

    // A pause holds the ramp where it is.
    world.engine->time().setTimeScale(0.0f);
    const float held = skin->timer;
    world.run(1.0, kFrame);
    EXPECT_FLOAT_EQ(skin->timer, held);
    EXPECT_TRUE(skin->starting);
    world.engine->time().setTimeScale(1.0f);

    int frames = 0;
    while (skin->starting && frames++ < 200) world.engine->runFrame(kFrame);
    ASSERT_FALSE(skin->starting);
    EXPECT_GE(power(), 1.0f);
    EXPECT_LT(power(), 1.0f + 0.011f);
    EXPECT_TRUE(skin->particleStart->isPlaying());
    EXPECT_TRUE(skin->burnSound->isPlaying());
    EXPECT_TRUE(skin->firstParticle);

    // The next frame lights the first flame where the ball is; the second follows five seconds later.
    world.engine->runFrame(kFrame);
    EXPECT_FALSE(skin->firstParticle);
    EXPECT_TRUE(skin->particle1->isPlaying());
    EXPECT_LT(glm::distance(skin->particle1Space->position(), game::RunState::of(*world.engine).main<game::Player>()->transform().position()), 0.2f);
    // Frames of play until the next restart: five seconds, give or take the frame it lands in.
    auto framesToNextFlame = [&] {
        const bool before = skin->firstParticle;
        int n = 0;
        while (skin->firstParticle == before && n < 1000) {
            world.engine->runFrame(kFrame);
            ++n;
        }
        return n;
    };
    EXPECT_NEAR(framesToNextFlame() * kFrame, 5.0, 1.5 * kFrame);
    EXPECT_TRUE(skin->firstParticle);
    EXPECT_TRUE(skin->particle2->isPlaying());
    EXPECT_LT(glm::distance(skin->particle2Space->position(), game::RunState::of(*world.engine).main<game::Player>()->transform().position()), 0.2f);
    EXPECT_NEAR(framesToNextFlame() * kFrame, 5.0, 1.5 * kFrame);
    EXPECT_FALSE(skin->firstParticle);
    EXPECT_GE(power(), 1.0f);  // settled for the rest of the ball's life
}

TEST_F(BurningSkin, WithoutACourseTheFlamesStayWithTheBall) {
    start("test_interface");
    engine::GameObject& ball = skin->gameObject();
    EXPECT_EQ(skin->particle1Space->gameObject().parent(), &ball);
    EXPECT_EQ(skin->particle2Space->gameObject().parent(), &ball);
}

TEST(GlassSkin, LightPointsAtRestStayAtTheCentreAndFarOnesComeBackToTheRange) {
    game::SkinGlass glass;
    glass.randomSpeed = 0.0f;  // no kicks
    for (int i = 0; i < 100; ++i) glass.advance(0.02f);
    EXPECT_EQ(glass.light0, glm::vec3(0.0f));
    EXPECT_EQ(glass.light1, glm::vec3(0.0f));

    glass.centerPower = 0.0f;
    glass.light0 = glm::vec3(0.48f, 0.64f, 0.0f);  // 0.8 from the centre
    glass.advance(0.02f);
    EXPECT_NEAR(glm::length(glass.light0), glass.range, 1e-5f);
    EXPECT_NEAR(glass.light0.x / glass.light0.y, 0.75f, 1e-5f);
}

TEST(GlassSkin, KickedPointsWanderWithinTheRangeAndStandStillAtTimeScaleZero) {
    game::SkinGlass glass;
    glass.randomSpeed = 40.0f;  // hard kicks, to reach the bound
    float farthest = 0.0f;
    for (int i = 0; i < 3000; ++i) {
        glass.advance(1.0f / 60.0f);
        farthest = std::max({farthest, glm::length(glass.light0), glm::length(glass.light1)});
        ASSERT_LE(glm::length(glass.light0), glass.range + 1e-5f);
        ASSERT_LE(glm::length(glass.light1), glass.range + 1e-5f);
    }
    EXPECT_GT(farthest, 0.1f);
    EXPECT_NE(glass.light0, glass.light1);
    const glm::vec3 held0 = glass.light0, held1 = glass.light1;
    for (int i = 0; i < 100; ++i) glass.advance(0.0f);
    EXPECT_EQ(glass.light0, held0);
    EXPECT_EQ(glass.light1, held1);
}

TEST(GlassSkin, TheTemplateHandsItsLightsToTheSharedMaterial) {
    uitest::World world;
    world.engine->loadSceneNow("test_interface");
    engine::GameObject& ball = world.engine->instantiate(*world.engine->templates().find("Prefabs/Players/SKIN_glass"));
    auto* glass = ball.getComponent<game::SkinGlass>();
    ASSERT_NE(glass, nullptr);
    glass->randomSpeed = 30.0f;
    world.run(2.0, 1.0 / 60.0);
    ASSERT_NE(glass->mat, nullptr);
    EXPECT_EQ(glass->mat.get(), ball.getComponent<engine::Renderer>()->sharedMaterial().get());
    EXPECT_EQ(glass->mat->getVector("_L0"), glm::vec4(glass->light0, 0.0f));
    EXPECT_EQ(glass->mat->getVector("_L1"), glm::vec4(glass->light1, 0.0f));
}

}  // namespace
