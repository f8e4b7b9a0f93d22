// The stand-ins' screens drawn offscreen over the fixture scene: the banner strip in its place
// at the bottom, the interstitial card over the dimmed scene, the leaderboard over both.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/rect_transform.h"
#include "engine/platform/window.h"
#include "engine/render/image.h"
#include "engine/render/render_context.h"
#include "engine/render/render_setup.h"
#include "engine/render/render_system.h"
#include "engine/sdk/ad_network.h"
#include "engine/sdk/game_services.h"
#include "engine/ui/ui_system.h"
#include "sdk_world.h"

namespace engine::sdk {
namespace {

// Builds up one scene in three stages inside a hidden window and, after each, reads the frame back
// and compares single pixels with expected colours. The stages depend on each other: the banner is
// still there when the card opens, and the card is still open when the leaderboard is drawn.
// Before each picture, simulated time is run so that loading, showing and sign-in can finish.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// Pictures are written only when the environment variable names a folder; the checks do not depend
// on them.
void keepShot(const Image& image, const std::string& name) {
    if (const char* folder = std::getenv("TUMBLEWAY_TEST_PICTURES")) image.writePng(std::string(folder) + "/" + name);
}

// Straight-line distance in RGB, with alpha ignored. The 0.06 tolerance used below is about 15
// steps of 255 in a single channel.
float distance(const glm::vec4& a, const glm::vec3& b) { return glm::length(glm::vec3(a) - b); }

TEST(ServicesPicture, BannerAtTheBottomCardOverTheDimmedSceneLeaderboardOverBoth) {
    registerRenderComponents();
    WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.offscreen = true;
    options.hidden = true;
    std::string error;
    std::unique_ptr<Window> window = Window::create(options, &error);
    ASSERT_NE(window, nullptr) << error;
    {
        // The inner scope destroys the world, with the renderer attached to its engine, while the
        // window still exists.
        sdktest::World world;
        RenderContext& context = attachRenderer(*world.engine, window.get());
        // At 1280x720 the canvas scale is 1, so the pixel offsets below are also interface units.
        world.engine->scene().system<UiSystem>()->setScreenSize({kWidth, kHeight});
        auto& ads = world.engine->setService(
            std::make_shared<AdNetwork>(AdSettings::load(world.engine->content()), "normal", 3u));
        auto banner = ads.createBanner("unit", AdPosition::Bottom);
        banner->load(AdRequest{});
        world.run(1.2);
        auto frame = [&] {
            renderFrame(*world.engine, context);
            return context.readScreen();
        };
        const Image withBanner = frame();
        keepShot(withBanner, "house_ad_banner.png");
        const glm::vec3 strip(0.13f, 0.15f, 0.22f);
        // Rows count from the top, so this samples (890, 700). With the next check at x = 902, the
        // strip's right edge is pinned to a 12-pixel span.
        EXPECT_LT(distance(withBanner.pixel(kWidth / 2 + 250, kHeight - 20), strip), 0.06f) << "the strip's right end";
        EXPECT_GT(distance(withBanner.pixel(kWidth / 2 + 262, kHeight - 20), strip), 0.1f) << "and no wider";
        EXPECT_GT(distance(withBanner.pixel(kWidth / 2, kHeight - 90), strip), 0.1f) << "and no higher";

        // Taken before the card opens, as the undimmed brightness to compare with.
        const glm::vec4 cornerBefore = withBanner.pixel(4, 4);
        auto interstitial = ads.createInterstitial("unit");
        interstitial->load(AdRequest{});
        world.run(1.2);
        interstitial->show();
        world.run(0.2);
        const Image withCard = frame();
        keepShot(withCard, "house_ad_interstitial.png");
        EXPECT_LT(distance(withCard.pixel(kWidth / 2 - 340, kHeight / 2), {0.16f, 0.19f, 0.29f}), 0.06f) << "the card";
        // Compares lengths of the colour vectors: a corner of 0.5 must fall below 0.2. A black
        // corner could never pass, so the fixture scene has to show some colour there.
        EXPECT_LT(glm::length(glm::vec3(withCard.pixel(4, 4))), glm::length(glm::vec3(cornerBefore)) * 0.4f)
            << "the scene is dimmed under the card";

        // A leaderboard screen of a signed-in player, drawn over the ads.
        auto& services = world.engine->setService(
            std::make_shared<GameServices>(GameServicesSettings::load(world.engine->content()), world.folder));
        services.activate();
        services.authenticate({});
        world.run(0.3);
        // Answers the prompt directly instead of pressing its button, after the frames above have
        // let it open.
        services.answerPrompt(true);
        world.run(0.3);
        // The values rise, so each one beats the best before it and gets its own row.
        for (std::int64_t value : {4210, 9875, 12345}) services.reportScore(value, "tumbleway-best-distance", {});
        world.run(0.3);
        services.showLeaderboard("tumbleway-best-distance");
        world.run(0.3);
        const Image withBoard = frame();
        keepShot(withBoard, "leaderboard_screen.png");
        // Samples (250, 610). The panel is nearly white, so if the dimming or the dark card lay
        // over this point, the colour would miss the tolerance by far.
        EXPECT_LT(distance(withBoard.pixel(kWidth / 2 - 390, kHeight / 2 + 250), {0.96f, 0.97f, 0.99f}), 0.06f)
            << "the leaderboard's panel lies over the card";
    }
}

}  // namespace
}  // namespace engine::sdk
