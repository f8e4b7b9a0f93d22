// The course templates' wiring that the rest of the game relies on: which pieces the clean-up
// may remove, and which surfaces the ball hears as wood.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "course_world.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "game/audio/audio_manager.h"
#include "game/course/grid_tile_tint.h"

namespace {

using course_test::CourseWorld;

struct LayerCase {
    const char* templateName;
    bool removable;
};

class CourseTemplateLayers : public ::testing::TestWithParam<LayerCase> {};

// Only the template's root is looked at, straight from the template store with nothing spawned, so
// the layers of its children are not covered here.
TEST_P(CourseTemplateLayers, PassedPiecesGoAndPooledParticlesStay) {
    CourseWorld world;
    const engine::GameObject& root = world.engine().templates().get(GetParam().templateName);
    EXPECT_EQ(game::ContentManager::isRemovableLayer(root.layer()), GetParam().removable) << "layer " << root.layer();
}

// The gem particle is the one piece expected to stay: its pool hands the same objects out again
// and again, so a removed one would leave a hole in the pool. A new course template needs a row
// here with the answer that fits its root layer.
INSTANTIATE_TEST_SUITE_P(Course, CourseTemplateLayers,
                         ::testing::Values(LayerCase{"Course/Tile", true}, LayerCase{"Course/TileSlope", true},
                                           LayerCase{"Course/Stair", true}, LayerCase{"Course/Gem", true},
                                           LayerCase{"Segments/GemBridge", true}, LayerCase{"Course/GemParticle", false},
                                           LayerCase{"Course/Pipe", true}, LayerCase{"Course/PipeTurn", true},
                                           LayerCase{"Course/PipeEnd", true}, LayerCase{"Course/Board", true},
                                           LayerCase{"Course/BoardSlats", true}));

// Materials are compared by address, not by their values. The ramp has to hold the very object the
// audio manager holds as its wood, and a separate copy with equal settings would fail.
TEST(CourseTemplates, StairsAreMadeOfTheWoodTheBallKnows) {
    CourseWorld world;
    auto& templates = world.engine().templates();
    const auto* audio = templates.get("Scene/Audio").getComponent<game::AudioManager>();
    ASSERT_NE(audio, nullptr);
    ASSERT_TRUE(audio->woodMat);
    const auto* ramp = templates.get("Course/Stair").find("Ramp")->getComponent<engine::BoxCollider>();
    ASSERT_NE(ramp, nullptr);
    EXPECT_EQ(ramp->sharedMaterial().get(), audio->woodMat.get());
    const auto* tile = templates.get("Course/Tile").getComponent<engine::BoxCollider>();
    ASSERT_NE(tile, nullptr);
    EXPECT_NE(tile->sharedMaterial().get(), audio->woodMat.get()) << "tiles sound like the default surface";
}

TEST(CourseTemplates, PipesSoundLikeMetalAndBoardsLikeWood) {
    CourseWorld world;
    auto& templates = world.engine().templates();
    const auto* audio = templates.get("Scene/Audio").getComponent<game::AudioManager>();
    ASSERT_NE(audio, nullptr);
    ASSERT_TRUE(audio->metallMat);
    ASSERT_TRUE(audio->woodMat);
    for (const char* name : {"Course/Pipe", "Course/PipeTurn", "Course/PipeEnd", "Course/Board", "Course/BoardSlats"}) {
        // The name picks the expected material: "Course/PipeEnd" contains "Pipe" and must be
        // metal, "Course/BoardSlats" does not and must be wood. A name added to the list falls
        // under the same rule.
        const bool pipe = std::string(name).find("Pipe") != std::string::npos;
        const auto colliders = templates.get(name).getComponentsInChildren<engine::Collider>();
        // Without this check a template that has no colliders would pass, as the loop below would
        // have nothing to compare.
        ASSERT_FALSE(colliders.empty()) << name;
        for (const engine::Collider* c : colliders)
            EXPECT_EQ(c->sharedMaterial().get(), pipe ? audio->metallMat.get() : audio->woodMat.get()) << name;
    }
}

// No step or frame runs between spawning a tile and reading its colour, so the tint has to be
// written to the renderer's property block during the spawn itself.
TEST(GridTileTint, GivesEachTileAShadeOfItsPalette) {
    CourseWorld world;
    const auto tints = world.engine().templates().get("Course/Tile").getComponents<game::GridTileTint>();
    ASSERT_FALSE(tints.empty());
    const game::GridTileTint& top = *tints.front();
    int changes = 0;
    // A value outside the normal colour range, so the first tile counts as a change too. More than
    // 10 changes in 20 tiles therefore means at least 10 real differences between neighbours.
    glm::vec4 previous(-1.0f);
    for (int i = 0; i < 20; ++i) {
        engine::GameObject& tile = world.spawn("Course/Tile");
        const auto* renderer = tile.find("Top")->getComponent<engine::MeshRenderer>();
        ASSERT_TRUE(renderer->propertyBlock().has("_Color"));
        const glm::vec4 colour = renderer->propertyBlock().getVector("_Color");
        // Some palette colour, lighter or darker by at most the range.
        bool fits = false;
        for (const glm::vec4& entry : top.palette) {
            // Green gives the brightness factor, and red and blue must then follow the same
            // factor. With an entry green of 0.5 and a tile green of 0.55 the scale is 1.1, so red
            // must be 1.1 times the entry's red. A shift in hue fails, and alpha must match
            // exactly.
            const float scale = colour.g / entry.g;
            fits = fits || (std::abs(scale - 1.0f) <= top.brightnessRange + 1e-4f &&
                            std::abs(colour.r - entry.r * scale) < 1e-4f && std::abs(colour.b - entry.b * scale) < 1e-4f &&
                            colour.a == entry.a);
        }
        EXPECT_TRUE(fits) << colour.r << " " << colour.g << " " << colour.b;
        if (colour != previous) ++changes;
        previous = colour;
    }
    EXPECT_GT(changes, 10) << "neighbouring tiles differ";
}

// World height of the top face of a renderer's mesh, and of a box collider.
float drawnTop(const engine::GameObject& part) {
    // Takes the point at local x = 0, z = 0 on the top of the mesh bounds through the full matrix,
    // so scale and position count. For a tilted part this is the height at that point, not of its
    // highest corner.
    const auto* renderer = part.getComponent<engine::MeshRenderer>();
    return glm::vec3(part.transform().localToWorldMatrix() * glm::vec4(0.0f, renderer->mesh()->boundsMax().y, 0.0f, 1.0f)).y;
}
float colliderTop(const engine::GameObject& part) {
    const auto* box = part.getComponent<engine::BoxCollider>();
    // The collider's own centre offset is part of the sum: a centre y of 0.5 with a height of 1
    // puts the local top at 1, before the object's scale and position apply.
    const glm::vec3 top = box->center + glm::vec3(0.0f, box->size.y * 0.5f, 0.0f);
    return glm::vec3(part.transform().localToWorldMatrix() * glm::vec4(top, 1.0f)).y;
}

TEST(StartPlatform, ItsSurfaceIsLevelWithTheTilesButDrawnJustBelowThem) {
    CourseWorld world;
    // Where the game scene puts it, and the first tile of a segment overlapping its far end.
    engine::GameObject& platform = world.spawn("Scene/StartPlatform");
    // The platform's origin is set one unit above the tile's, yet both surfaces must come out at
    // the same height.
    platform.transform().setPosition({0.0f, 1.0f, 0.0f});
    engine::GameObject& tile = world.spawn("Course/Tile");
    tile.transform().setPosition({0.0f, 0.0f, 5.0f});
    EXPECT_NEAR(colliderTop(platform), colliderTop(tile), 1e-4f) << "the ball rolls on without a step";
    const float tileTop = drawnTop(*tile.find("Top"));
    EXPECT_NEAR(tileTop, colliderTop(tile), 1e-4f);
    // Coplanar faces would flicker where they overlap; a centimetre is far beyond depth precision.
    EXPECT_LT(drawnTop(*platform.find("Top")), tileTop - 0.005f);
    // Together the two bounds leave a narrow band: with a tile top at y = 0 the platform must be
    // drawn between -0.02 and -0.005. Any lower and the edge would begin to show as a step.
    EXPECT_GT(drawnTop(*platform.find("Top")), tileTop - 0.02f);
}

TEST(StartPlatform, ItsRailsAreWallsTheBallCannotRollOver) {
    CourseWorld world;
    engine::GameObject& platform = world.spawn("Scene/StartPlatform");
    platform.transform().setPosition({0.0f, 1.0f, 0.0f});
    for (const char* name : {"Edge Left", "Edge Right"}) {
        SCOPED_TRACE(name);
        const engine::GameObject& rail = *platform.find(name);
        // Taken from where the rail really stands, so the ball is started on that side and pushed
        // towards that rail whichever name it has.
        const float side = rail.transform().position().x > 0.0f ? 1.0f : -1.0f;
        // What is drawn is what stops the ball, and it stands higher than the ball's centre.
        EXPECT_NEAR(drawnTop(rail), colliderTop(rail), 1e-4f);
        EXPECT_GT(colliderTop(rail) - colliderTop(platform), 0.5f);
        auto& ball = world.spawn("Prefabs/Players/SKIN_earth");
        auto* body = ball.getComponent<engine::Rigidbody>();
        body->setPosition({side * 1.0f, 0.5f, 0.5f});
        ball.transform().setPosition({side * 1.0f, 0.5f, 0.5f});
        body->setVelocity({side * 8.0f, 0.0f, 0.0f});
        // At 0.02 s a step this is two seconds. An unhindered ball at 8 units a second would be
        // some 16 units away by then, so staying within 2.5 shows that the rail held it.
        world.physicsSteps(100);
        EXPECT_LT(std::abs(ball.transform().position().x), 2.5f);
        // A ball that got past the platform's edge would have fallen, so the height catches an
        // escape as well.
        EXPECT_GT(ball.transform().position().y, 0.0f);
        ball.destroy();
    }
}

}  // namespace
