// The course templates' wiring that the rest of the game relies on: which pieces the clean-up
// may remove, and which surfaces the ball hears as wood.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "course_world.h"
#include "engine/physics/colliders.h"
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

TEST_P(CourseTemplateLayers, PassedPiecesGoAndPooledParticlesStay) {
    CourseWorld world;
    const engine::GameObject& root = world.engine().templates().get(GetParam().templateName);
    EXPECT_EQ(game::ContentManager::isRemovableLayer(root.layer()), GetParam().removable) << "layer " << root.layer();
}

INSTANTIATE_TEST_SUITE_P(Course, CourseTemplateLayers,
                         ::testing::Values(LayerCase{"Course/Tile", true}, LayerCase{"Course/TileSlope", true},
                                           LayerCase{"Course/Stair", true}, LayerCase{"Course/Gem", true},
                                           LayerCase{"Segments/GemBridge", true}, LayerCase{"Course/GemParticle", false},
                                           LayerCase{"Course/Pipe", true}, LayerCase{"Course/PipeTurn", true},
                                           LayerCase{"Course/PipeEnd", true}, LayerCase{"Course/Board", true},
                                           LayerCase{"Course/BoardSlats", true}));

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
        const bool pipe = std::string(name).find("Pipe") != std::string::npos;
        const auto colliders = templates.get(name).getComponentsInChildren<engine::Collider>();
        ASSERT_FALSE(colliders.empty()) << name;
        for (const engine::Collider* c : colliders)
            EXPECT_EQ(c->sharedMaterial().get(), pipe ? audio->metallMat.get() : audio->woodMat.get()) << name;
    }
}

TEST(GridTileTint, GivesEachTileAShadeOfItsPalette) {
    CourseWorld world;
    const auto tints = world.engine().templates().get("Course/Tile").getComponents<game::GridTileTint>();
    ASSERT_FALSE(tints.empty());
    const game::GridTileTint& top = *tints.front();
    int changes = 0;
    glm::vec4 previous(-1.0f);
    for (int i = 0; i < 20; ++i) {
        engine::GameObject& tile = world.spawn("Course/Tile");
        const auto* renderer = tile.find("Top")->getComponent<engine::MeshRenderer>();
        ASSERT_TRUE(renderer->propertyBlock().has("_Color"));
        const glm::vec4 colour = renderer->propertyBlock().getVector("_Color");
        // Some palette colour, lighter or darker by at most the range.
        bool fits = false;
        for (const glm::vec4& entry : top.palette) {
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

}  // namespace
