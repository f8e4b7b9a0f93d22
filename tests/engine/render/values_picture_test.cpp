// Where material, property-block and global colours show, and the order they are looked up in.
#include <glm/geometric.hpp>

#include "engine/render/property_block.h"
#include "render_fixture.h"

namespace {

using render_test::OffscreenTest;

class ColourPictureTest : public OffscreenTest {
protected:
    void SetUp() override {
        OffscreenTest::SetUp();
        engine::Camera& camera = addCamera();
        camera.clear = engine::CameraClear::Colour;
        camera.backgroundColor = glm::vec4(0, 0, 0, 1);
    }
    // The colour at the middle of an object standing at `world`.
    glm::vec3 colourAt(const engine::Image& image, const glm::vec3& world) {
        engine::Camera& camera = *game->scene().find("Camera")->getComponent<engine::Camera>();
        glm::vec3 p = camera.worldToScreenPoint(world, image.width, image.height);
        return glm::vec3(image.pixel(static_cast<int>(p.x), static_cast<int>(p.y)));
    }
};

TEST_F(ColourPictureTest, MaterialColourOnEveryRendererAndBlockColourOnlyOnItsOwn) {
    auto shared = litMaterial({0, 1, 0, 1});
    addShape("box", shared, {-2, 0, 10});
    engine::MeshRenderer& tinted = addShape("box", shared, {2, 0, 10});
    engine::PropertyBlock block;
    block.setColor("_Color", {1, 0, 0, 1});
    tinted.setPropertyBlock(block);
    engine::Image image = frame();
    keep(image, "block");
    EXPECT_LT(glm::distance(colourAt(image, {-2, 0, 10}), glm::vec3(0, 1, 0)), 0.05f);
    EXPECT_LT(glm::distance(colourAt(image, {2, 0, 10}), glm::vec3(1, 0, 0)), 0.05f);
    EXPECT_EQ(shared->getColor("_Color"), glm::vec4(0, 1, 0, 1)) << "the block leaves the shared material alone";

    // Changing the shared material shows on the renderer without a block only.
    shared->setColor("_Color", {0, 0, 1, 1});
    image = frame();
    EXPECT_LT(glm::distance(colourAt(image, {-2, 0, 10}), glm::vec3(0, 0, 1)), 0.05f);
    EXPECT_LT(glm::distance(colourAt(image, {2, 0, 10}), glm::vec3(1, 0, 0)), 0.05f);
}

// Block, then material, then global, then the shader's default (white for "_Color").
TEST_F(ColourPictureTest, ValuesAreLookedUpBlockMaterialGlobalDefault) {
    struct Case {
        const char* what;
        bool block, material, global;
        glm::vec3 expected;
    };
    const glm::vec3 red(1, 0, 0), green(0, 1, 0), blue(0, 0, 1), white(1, 1, 1);
    const Case cases[] = {
        {"all three", true, true, true, red},       {"material and global", false, true, true, green},
        {"global only", false, false, true, blue},  {"block and global", true, false, true, red},
        {"nothing: the default", false, false, false, white},
    };
    float x = -6.0f;
    std::vector<glm::vec3> places;
    for (const Case& c : cases) {
        auto material = std::make_shared<engine::Material>(context->assets().shader("course/unlit"), c.what);
        if (c.material) material->setColor("_Color", glm::vec4(green, 1));
        engine::MeshRenderer& r = addShape("box", material, {x, 0, 16});
        if (c.block) {
            engine::PropertyBlock block;
            block.setColor("_Color", glm::vec4(red, 1));
            r.setPropertyBlock(block);
        }
        places.push_back({x, 0, 16});
        x += 3.0f;
    }
    engine::Image image = frame();
    keep(image, "lookup");
    // The global applies only to the cases that ask for it: set it, draw again.
    context->globals().setColor("_Color", glm::vec4(blue, 1));
    engine::Image withGlobal = frame();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const engine::Image& picture = c.global ? withGlobal : image;
        EXPECT_LT(glm::distance(colourAt(picture, places[i]), c.expected), 0.05f) << c.what;
    }
}

}  // namespace
