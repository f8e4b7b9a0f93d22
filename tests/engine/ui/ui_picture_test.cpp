// The fixture scene drawn offscreen: the canvas shows over the frame, crisp and in place.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/rect_transform.h"
#include "engine/platform/window.h"
#include "engine/render/image.h"
#include "engine/render/render_context.h"
#include "engine/render/render_setup.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"
#include "engine/ui/register.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

class UiPicture : public ::testing::Test {
protected:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;

    void SetUp() override {
        static bool registered = [] {
            registerRenderComponents();
            registerUi();
            return true;
        }();
        (void)registered;
        WindowOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.offscreen = true;
        options.hidden = true;
        std::string error;
        window = Window::create(options, &error);
        ASSERT_NE(window, nullptr) << error;
        ProjectSettings project;
        project.scenes = {"test_ui"};
        game = std::make_unique<Engine>(Content::fromSearchPath(TUMBLEWAY_CONTENT_DIRS), project);
        context = &attachRenderer(*game, window.get());
        game->loadSceneNow("test_ui");
        ui = game->scene().system<UiSystem>();
        ui->setReadsInput(false);
        ui->setScreenSize({kWidth, kHeight});
    }
    void TearDown() override {
        game.reset();
        window.reset();
    }
    Image frame() {
        renderFrame(*game, *context);
        return context->readScreen();
    }
    // Screen pixel (top-left origin, as pictures are) of a point of an element.
    glm::ivec2 pixelAt(std::string_view path, glm::vec2 fraction = {0.5f, 0.5f}) {
        ui->updateLayout();
        auto& rt = game->scene().find(path)->rectTransform<RectTransform>();
        const UiRect r = ui->rectOf(rt);
        const glm::vec2 p = localPointToScreenPoint(rt.localToWorldMatrix(), r.min + r.size * fraction);
        return {static_cast<int>(p.x), kHeight - 1 - static_cast<int>(p.y)};
    }

    std::unique_ptr<Window> window;
    std::unique_ptr<Engine> game;
    RenderContext* context = nullptr;
    UiSystem* ui = nullptr;
};

float distance(const glm::vec4& a, const glm::vec3& b) { return glm::length(glm::vec3(a) - b); }

// With TUMBLEWAY_TEST_PICTURES set to a folder, the pictures are kept there to be looked at.
void keepShot(const Image& image, const std::string& name) {
    if (const char* folder = std::getenv("TUMBLEWAY_TEST_PICTURES")) image.writePng(std::string(folder) + "/" + name);
}

TEST_F(UiPicture, CanvasDrawsItsShapesAndTextsInPlace) {
    const Image image = frame();
    keepShot(image, "ui_test_fixture.png");
    ASSERT_EQ(image.width, kWidth);
    // The play button's orange at its centre's left, the backdrop in a corner, white panel.
    const glm::ivec2 play = pixelAt("Canvas/PlayButton", {0.15f, 0.5f});
    EXPECT_LT(distance(image.pixel(play.x, play.y), {1.0f, 0x92 / 255.0f, 0x2b / 255.0f}), 0.05f);
    EXPECT_LT(distance(image.pixel(3, 3), {0xdf / 255.0f, 0xe9 / 255.0f, 0xf5 / 255.0f}), 0.05f);
    // Rounded corners: the very corner of the pill-shaped button shows the panel, not orange.
    const glm::ivec2 corner = pixelAt("Canvas/PlayButton", {0.01f, 0.02f});
    EXPECT_GT(distance(image.pixel(corner.x, corner.y), {1.0f, 0x92 / 255.0f, 0x2b / 255.0f}), 0.3f);
    // The label "Play": white letters on the orange, so some pixels near the middle are white.
    const glm::ivec2 lo = pixelAt("Canvas/PlayButton", {0.35f, 0.8f}), hi = pixelAt("Canvas/PlayButton", {0.65f, 0.2f});
    int white = 0;
    for (int y = lo.y; y <= hi.y; ++y)
        for (int x = lo.x; x <= hi.x; ++x)
            if (distance(image.pixel(x, y), {1, 1, 1}) < 0.1f) ++white;
    EXPECT_GT(white, 200);
    // The edge of a circle is smooth: where it runs diagonally across the pixel grid, pixels
    // on it take in-between colours (a hard edge would show only the two colours).
    const float diagonal = 0.5f + 0.5f * 0.70710678f;
    const glm::ivec2 edge = pixelAt("Canvas/SkinList/Content/Item0/Ball", {diagonal, diagonal});
    int between = 0, inside = 0;
    for (int y = edge.y - 3; y <= edge.y + 3; ++y)
        for (int x = edge.x - 3; x <= edge.x + 3; ++x) {
            const glm::vec4 p = image.pixel(x, y);
            const float toBall = distance(p, {1.0f, 0x6b / 255.0f, 0x6b / 255.0f});
            const float toWhite = distance(p, {1, 1, 1});
            if (toBall > 0.08f && toWhite > 0.08f) ++between;
            if (toBall < 0.08f) ++inside;
        }
    EXPECT_GE(between, 4);
    EXPECT_LE(between, 14);  // about one pixel wide along the 7-pixel stretch, not a blur
    EXPECT_GT(inside, 10);
}

TEST_F(UiPicture, AnOpenDropdownDrawsOverEverything) {
    const glm::ivec2 below = pixelAt("Canvas/FpsDropdown", {0.5f, -1.5f});
    const glm::vec4 closed = frame().pixel(below.x, below.y);
    ui->pointerDown(0, glm::vec2(pixelAt("Canvas/FpsDropdown").x, kHeight - 1 - pixelAt("Canvas/FpsDropdown").y));
    ui->pointerUp(0, glm::vec2(pixelAt("Canvas/FpsDropdown").x, kHeight - 1 - pixelAt("Canvas/FpsDropdown").y));
    const Image open = frame();
    keepShot(open, "ui_test_dropdown.png");
    EXPECT_GT(glm::length(open.pixel(below.x, below.y) - closed), 0.02f);
}

TEST_F(UiPicture, SpritesShowTheRightWayUp) {
    // A picture whose top half is red and bottom half blue, on a rounded image.
    Image picture;
    picture.width = 2;
    picture.height = 2;
    picture.rgba = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    GameObject& object = game->scene().createObject("Sprite", game->scene().find("Canvas"), true);
    auto& rt = object.rectTransform<RectTransform>();
    rt.setAnchoredPosition({0, 0});
    rt.setSizeDelta({200, 200});
    auto& image = object.addComponent<UiImage>();
    image.sprite = Texture::fromImage(picture, "test sprite");
    image.sprite->setFilter(TextureFilter::Nearest);
    image.shape = ImageShape::RoundedRect;
    const Image shot = frame();
    const glm::ivec2 top = pixelAt("Canvas/Sprite", {0.5f, 0.8f}), bottom = pixelAt("Canvas/Sprite", {0.5f, 0.2f});
    EXPECT_LT(distance(shot.pixel(top.x, top.y), {1, 0, 0}), 0.05f);
    EXPECT_LT(distance(shot.pixel(bottom.x, bottom.y), {0, 0, 1}), 0.05f);
}

}  // namespace
}  // namespace engine
