// Offscreen pictures of small scenes, checked by their properties rather than exact pixels.
#include <glm/geometric.hpp>

#include "render_fixture.h"

#include "engine/render/gl_device.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/texture.h"

namespace {

using render_test::OffscreenTest;
using render_test::shareNear;

// Each test builds a small scene in the fixture's offscreen window, draws it with frame() and
// judges the picture read back, either by single pixels or by the share of pixels near a colour in
// a region. Row 0 is the top of the picture, so low y means up. The tests of pixel release and of
// handing draws over set switches on the GL device first, then draw again to show that the picture
// survives them. The last test needs no window, since it only classifies renderer names.
TEST_F(OffscreenTest, SkyColourAtTheTopHorizonInTheMiddle) {
    const glm::vec4 sky(0.1f, 0.3f, 0.9f, 1.0f), horizon(0.95f, 0.9f, 0.8f, 1.0f);
    context->globals().setColor("_ColSky", sky);
    context->globals().setColor("_ColHor", horizon);
    context->globals().setColor("_ColGrn", glm::vec4(0.3f, 0.5f, 0.2f, 1.0f));
    engine::Camera& camera = addCamera();
    camera.fieldOfView = 90.0f;
    engine::Image image = frame();
    keep(image, "sky");
    const glm::vec3 top = glm::vec3(image.pixel(kWidth / 2, 0));
    const glm::vec3 middle = glm::vec3(image.pixel(kWidth / 2, kHeight / 2));
    EXPECT_LT(glm::distance(top, glm::vec3(sky)), glm::distance(top, glm::vec3(horizon))) << "top is nearer the sky colour";
    EXPECT_LT(glm::distance(middle, glm::vec3(horizon)), 0.08f) << "the horizon sits in the middle of a level view";
    EXPECT_GT(top.b, top.r);
}

TEST_F(OffscreenTest, ObjectsAppearOnTheSideTheyStandNotMirrored) {
    // A black clear instead of the sky leaves the boxes as the only possible source of red or
    // green pixels.
    addCamera().clear = engine::CameraClear::Colour;
    game->scene().find("Camera")->getComponent<engine::Camera>()->backgroundColor = glm::vec4(0, 0, 0, 1);
    addShape("box", litMaterial({1, 0, 0, 1}), {3, 0, 10});
    addShape("box", litMaterial({0, 1, 0, 1}), {0, 2.5f, 10});
    engine::Image image = frame();
    keep(image, "sides");
    const glm::vec3 red(1, 0, 0), green(0, 1, 0);
    EXPECT_GT(shareNear(image, red, 0.1f, kWidth / 2, 0, kWidth, kHeight), 0.01f) << "+x shows right of the centre";
    // Exactly zero, not merely little: a mirrored view would move the red box into this half.
    EXPECT_EQ(shareNear(image, red, 0.1f, 0, 0, kWidth / 2, kHeight), 0.0f);
    EXPECT_GT(shareNear(image, green, 0.1f, 0, 0, kWidth, kHeight / 2), 0.01f) << "+y shows above the centre";
    EXPECT_EQ(shareNear(image, green, 0.1f, 0, kHeight / 2, kWidth, kHeight), 0.0f);
}

TEST_F(OffscreenTest, ATextureWhosePixelsWentAfterUploadStillShowsAndTakesNewOnes) {
    // As the program draws: the one device lets uploaded pixels go.
    auto* gl = dynamic_cast<engine::GlDevice*>(&context->device());
    ASSERT_NE(gl, nullptr);
    // Set before the first frame, because drawing is what uploads the picture and lets its pixels
    // go.
    gl->releasePixelsAfterUpload(true);
    addCamera().clear = engine::CameraClear::Colour;
    game->scene().find("Camera")->getComponent<engine::Camera>()->backgroundColor = glm::vec4(0, 0, 0, 1);
    std::shared_ptr<engine::Texture> picture = engine::Texture::solid(255, 0, 0, 255, "test red");
    // White, so the texture alone decides the colour that shows.
    auto material = litMaterial({1, 1, 1, 1});
    material->setTexture("_MainTex", picture);
    addShape("box", material, {0, 0, 6}, glm::vec3(3.0f));
    const glm::vec3 red(1, 0, 0), green(0, 1, 0);
    // Each call draws a new frame, so each check below also gives the device its chance to upload
    // what changed.
    auto share = [&](const glm::vec3& colour) { return shareNear(frame(), colour, 0.1f, 0, 0, kWidth, kHeight); };

    EXPECT_GT(share(red), 0.05f);
    EXPECT_TRUE(picture->pixelsReleased());
    EXPECT_TRUE(picture->pixels().empty());
    // The size outlives the pixels; solid() makes a picture of 2 by 2.
    EXPECT_EQ(picture->width(), 2);
    // A new setting reaches the device; the picture it holds stays.
    picture->setFilter(engine::TextureFilter::Nearest);
    // The pixels are already gone here, so this change has to be met from the picture the device
    // holds.
    picture->setMipmaps(true);
    EXPECT_GT(share(red), 0.05f);
    // New pixels replace it, and go in their turn.
    std::vector<std::uint8_t> greenPixels(16, 0);
    // Four texels of four bytes: k is 0, 4, 8 and 12, and bytes k + 1 and k + 3 are green and
    // alpha, so each texel reads 0, 255, 0, 255.
    for (std::size_t k = 0; k < 16; k += 4) greenPixels[k + 1] = greenPixels[k + 3] = 255;
    picture->setPixels(2, 2, engine::TextureFormat::Rgba8, greenPixels);
    // setPixels only stores them; they stay until the next frame has uploaded them.
    EXPECT_FALSE(picture->pixelsReleased());
    EXPECT_GT(share(green), 0.05f);
    EXPECT_EQ(share(red), 0.0f);
    EXPECT_TRUE(picture->pixelsReleased());
}

// Release needs both the device's switch and the mesh's own flag: `kept` is drawn under the same
// switch and must hold on to its vertices.
TEST_F(OffscreenTest, AReleasableMeshDropsItsVerticesAfterUploadAndStillShows) {
    dynamic_cast<engine::GlDevice&>(context->device()).releasePixelsAfterUpload(true);
    addCamera().clear = engine::CameraClear::Colour;
    game->scene().find("Camera")->getComponent<engine::Camera>()->backgroundColor = glm::vec4(0, 0, 0, 1);
    auto merged = engine::shapes::box();
    merged->setVerticesReleasable(true);
    auto kept = engine::shapes::box();
    addShape("box", litMaterial({1, 0, 0, 1}), {-1.5f, 0, 6}, glm::vec3(2.0f)).setMesh(merged);
    addShape("box", litMaterial({0, 1, 0, 1}), {1.5f, 0, 6}, glm::vec3(2.0f)).setMesh(kept);
    // The second frame matters most, as `merged` then has no vertices left to upload again.
    for (int shown = 0; shown < 2; ++shown) {
        const engine::Image image = frame();
        EXPECT_GT(shareNear(image, {1, 0, 0}, 0.1f, 0, 0, kWidth / 2, kHeight), 0.02f) << "frame " << shown;
        EXPECT_GT(shareNear(image, {0, 1, 0}, 0.1f, kWidth / 2, 0, kWidth, kHeight), 0.02f) << "frame " << shown;
    }
    EXPECT_TRUE(merged->vertices().empty());
    // Only the vertices are dropped; the indices remain readable.
    EXPECT_FALSE(merged->indices().empty());
    EXPECT_FALSE(kept->vertices().empty());
}

TEST_F(OffscreenTest, HandingDrawsOverInPartsDrawsTheSamePicture) {
    auto& gl = dynamic_cast<engine::GlDevice&>(context->device());
    addCamera().clear = engine::CameraClear::Colour;
    game->scene().find("Camera")->getComponent<engine::Camera>()->backgroundColor = glm::vec4(0, 0, 0, 1);
    // Overlapping boxes of three materials: the depth test and the order of the runs must hold
    // across the hand-overs.
    addShape("box", litMaterial({1, 0, 0, 1}), {-0.6f, 0, 6}, glm::vec3(2.0f));
    addShape("box", litMaterial({0, 1, 0, 1}), {0.6f, 0.3f, 7}, glm::vec3(2.0f));
    addShape("box", litMaterial({0, 0, 1, 1}), {0, -0.5f, 5}, glm::vec3(1.0f));
    // Zero turns handing over off, which gives the reference picture.
    gl.setHandOverTriangles(0);
    const engine::Image whole = frame();
    EXPECT_EQ(gl.stats().handOvers, 0);
    // With a threshold of one triangle, any of the three boxes is enough to reach it.
    gl.setHandOverTriangles(1);
    const engine::Image parts = frame();
    // Each draw may be handed over, once the driver has drawn the part before: the first always is.
    EXPECT_GE(gl.stats().handOvers, 1);
    ASSERT_EQ(whole.rgba.size(), parts.rgba.size());
    // Nothing in the scene changed between the two frames, so the bytes must match exactly, with
    // no tolerance.
    EXPECT_TRUE(whole.rgba == parts.rgba);
    // Two empty pictures would be equal as well; the blue box at z 5, in front of those at 6 and
    // 7, rules that out.
    EXPECT_GT(shareNear(parts, {0, 0, 1}, 0.2f, 0, 0, kWidth, kHeight), 0.01f) << "the nearest box shows";
}

TEST(GlDeviceTest, SoftwareRenderersAreKnownByTheirNames) {
    EXPECT_TRUE(engine::GlDevice::isSoftwareRenderer("llvmpipe (LLVM 15.0.6, 256 bits)"));
    // The telling name may stand anywhere in the string, here inside the description of a wrapping
    // layer.
    EXPECT_TRUE(engine::GlDevice::isSoftwareRenderer("ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero)), SwiftShader driver)"));
    EXPECT_TRUE(engine::GlDevice::isSoftwareRenderer("softpipe"));
    EXPECT_FALSE(engine::GlDevice::isSoftwareRenderer("Mali-G78"));
    // A hardware driver can mention LLVM too, so that word alone must not count as software.
    EXPECT_FALSE(engine::GlDevice::isSoftwareRenderer("AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)"));
}

}  // namespace
