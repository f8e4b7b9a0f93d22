// Render textures, blits through materials, image effects and drawing a texture over the screen.
#include <unistd.h>

#include <filesystem>

#include <glm/geometric.hpp>

#include "engine/render/render_texture.h"
#include "render_fixture.h"

namespace {

using render_test::OffscreenTest;
using render_test::shareNear;

// Draws the camera at a tenth of the screen, runs two blur passes and stretches the result over
// the screen: the path the game's blur effect takes.
class TenthBlur : public engine::Behaviour {
public:
    // The test fills in these fields before the effect's first frame; the callbacks use them
    // without checking for null.
    std::shared_ptr<engine::Material> pass1, pass2;
    std::shared_ptr<engine::RenderTexture> small, pass1Texture, pass2Texture;
    int screenWidth = 0, screenHeight = 0;

    // Sends the camera's drawing into the small texture for this frame. onPostRender takes the
    // target away again, so outside a frame the camera has none.
    void onPreRender() override { gameObject().getComponent<engine::Camera>()->setTargetTexture(small); }
    bool wantsRenderImage() const override { return true; }
    // The picture goes from source through pass1Texture and pass2Texture to destination. Each pass
    // reads one texture and writes another, which is why two intermediates are needed; the last
    // blit has no material and only copies.
    void onRenderImage(engine::RenderTexture& source, engine::RenderTexture& destination) override {
        auto& context = *engine()->service<engine::RenderContext>();
        // Both textures are completely overwritten by the blits below, so their old contents need
        // not be kept.
        pass1Texture->discardContents();
        pass2Texture->discardContents();
        context.blit(source, *pass1Texture, pass1.get());
        context.blit(*pass1Texture, *pass2Texture, pass2.get());
        context.blit(*pass2Texture, destination);
    }
    void onPostRender() override {
        // The target is reset before the draw, because the stretched picture belongs on the screen
        // and not in the small texture it is read from.
        gameObject().getComponent<engine::Camera>()->setTargetTexture(nullptr);
        engine()->service<engine::RenderContext>()->drawTexture(
            {0, 0, static_cast<float>(screenWidth), static_cast<float>(screenHeight)}, small);
    }
};

// Pixels along the middle row that are neither background nor the object's full colour.
int blendedPixelsOnMiddleRow(const engine::Image& image) {
    int blended = 0;
    for (int x = 0; x < image.width; ++x) {
        // Red alone is enough, as the scene is a red box on black. Values from 0.1 to 0.9 can then
        // come only from softened edges.
        float r = image.pixel(x, image.height / 2).r;
        if (r > 0.1f && r < 0.9f) ++blended;
    }
    return blended;
}

TEST_F(OffscreenTest, TenthSizeTextureThroughTwoPassesCoversTheScreen) {
    engine::Camera& camera = addCamera();
    camera.clear = engine::CameraClear::Colour;
    camera.backgroundColor = glm::vec4(0, 0, 0, 1);
    addShape("box", litMaterial({1, 0, 0, 1}), {0, 0, 6}, glm::vec3(2.0f));
    // Taken before the effect is added, as the hard-edged picture to compare with.
    engine::Image sharp = frame();

    auto& blur = camera.gameObject().addComponent<TenthBlur>();
    blur.pass1 = context->assets().material("blur_across");
    blur.pass2 = context->assets().material("blur_down");
    const int w = kWidth / 10, h = kHeight / 10;
    // Going through pointers to the members lets the loop give each its own texture. The materials
    // in the next loop are shared pointers, so copies of them still reach the same objects.
    for (auto* texture : {&blur.small, &blur.pass1Texture, &blur.pass2Texture}) *texture = std::make_shared<engine::RenderTexture>(w, h, 16);
    for (const auto& pass : {blur.pass1, blur.pass2}) {
        // The passes are given the tenth size and not the screen's, because that is the size of
        // the textures they read and write.
        pass->setFloat("_Width", static_cast<float>(w));
        pass->setFloat("_Height", static_cast<float>(h));
    }
    blur.screenWidth = kWidth;
    blur.screenHeight = kHeight;
    engine::Image blurred = frame();
    keep(sharp, "blur_off");
    keep(blurred, "blur_on");

    EXPECT_EQ(blendedPixelsOnMiddleRow(sharp), 0) << "without the effect the edges are hard";
    // One small pixel covers about ten screen pixels, so even a narrow blur at each side of the
    // box gives many in-between values.
    EXPECT_GT(blendedPixelsOnMiddleRow(blurred), 20) << "a blurred tenth-size picture has soft, wide edges";
    EXPECT_GT(blurred.pixel(kWidth / 2, kHeight / 2).r, 0.5f) << "the object still shows where it stands";
    EXPECT_LT(blurred.pixel(2, 2).r, 0.1f) << "the corners stay background";
    // Shows that onPostRender ran and left no target behind.
    EXPECT_EQ(camera.targetTexture(), nullptr);

    // Switched off, the camera draws straight to the screen again.
    blur.setEnabled(false);
    engine::Image again = frame();
    EXPECT_EQ(blendedPixelsOnMiddleRow(again), 0);
}

TEST_F(OffscreenTest, CameraDrawsIntoItsTargetTextureNotTheScreen) {
    engine::Camera& camera = addCamera();
    camera.clear = engine::CameraClear::Colour;
    camera.backgroundColor = glm::vec4(0, 0, 1, 1);
    auto target = std::make_shared<engine::RenderTexture>(64, 36, 16);
    camera.setTargetTexture(target);
    engine::Image screen = frame();
    engine::Image picture = context->device().readPixels(*target);
    EXPECT_GT(render_test::shareNear(picture, {0, 0, 1}, 0.02f, 0, 0, 64, 36), 0.99f);
    // Exactly zero: not a single pixel of the camera's blue may reach the screen.
    EXPECT_EQ(render_test::shareNear(screen, {0, 0, 1}, 0.02f, 0, 0, kWidth, kHeight), 0.0f);
}

}  // namespace

namespace {

using EffectTest = render_test::OffscreenTest;

TEST_F(EffectTest, BlitOntoItsOwnSourceGoesThroughACopy) {
    auto texture = std::make_shared<engine::RenderTexture>(32, 18, 0);
    // The clear below acts on the current target, so the texture has to be bound first.
    context->setTarget(*texture);
    const glm::vec4 red(1, 0, 0, 1);
    context->device().clear(&red, false);
    auto blur = context->assets().material("blur_across");
    // In OpenGL, sampling a texture while drawing into it gives undefined results, so blit has to
    // read from a copy here. On an even red picture, any stray read shows up as another colour.
    context->blit(*texture, *texture, blur.get());
    engine::Image picture = context->device().readPixels(*texture);
    EXPECT_GT(render_test::shareNear(picture, {1, 0, 0}, 0.02f, 0, 0, 32, 18), 0.99f) << "a blur of plain red is plain red";
}

TEST_F(EffectTest, ScreenshotWritesThePictureAsPng) {
    engine::Camera& camera = addCamera();
    camera.clear = engine::CameraClear::Colour;
    camera.backgroundColor = glm::vec4(0, 0.5f, 1, 1);
    // The process id keeps test runs that go on side by side out of each other's folders.
    const auto folder = std::filesystem::temp_directory_path() / ("tumbleway_shot_" + std::to_string(::getpid()));
    std::string error;
    const std::filesystem::path file = engine::saveTimestampedScreenshot(*game, folder, &error);
    // An empty path is how a failed save is reported; the reason is then in error.
    ASSERT_FALSE(file.empty()) << error;
    EXPECT_EQ(file.parent_path(), folder);
    EXPECT_EQ(file.filename().string().rfind("tumbleway-", 0), 0u);
    engine::Image read = engine::readImageFile(file, &error);
    ASSERT_FALSE(read.empty()) << error;
    EXPECT_EQ(read.width, kWidth);
    EXPECT_EQ(read.height, kHeight);
    // The scene holds nothing but the camera, so any pixel shows the clear colour. The tolerance
    // absorbs rounding to 8 bits, where 0.5 becomes 127 or 128 out of 255.
    EXPECT_LT(glm::distance(glm::vec3(read.pixel(5, 5)), glm::vec3(0, 0.5f, 1)), 0.02f);
    std::filesystem::remove_all(folder);
    // Linux lets nobody create folders under /proc, not even root, so this save fails whatever
    // rights the test runs with.
    EXPECT_FALSE(engine::saveScreenshot(*game, "/proc/no/such/place.png", &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
