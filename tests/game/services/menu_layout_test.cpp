// The main menu with the ad stand-in's banner on screens from 4:3 to 21:9 (and past them): the
// shop hints and lists lie clear of the banner, and on the home screen every control and label
// lies clear of the banner and of each other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../screen_rect.h"
#include "engine/input/input.h"
#include "engine/ui/ui_system.h"
#include "game/core/run_state.h"
#include "game/ui/main_menu_manager.h"
#include "game/ui/ui_animator.h"
#include "services_world.h"

using game::MainMenuManager;

namespace {

// Lays out the main menu at several screen sizes and checks on-screen rectangles for collisions.
// The fixture fixes the size, loads the menu, waits for the banner and measures it once; each test
// then measures menu parts by path and compares them with that banner rectangle and with each
// other. The size has to be set before the load and the banner loaded before it is measured. Both
// tests run once for each size listed at the end.
struct Screen {
    int width;
    int height;
};

// GoogleTest finds this through the argument's namespace and prints a failing parameter as
// 1280x720 instead of raw bytes.
void PrintTo(const Screen& s, std::ostream* out) { *out << s.width << "x" << s.height; }

class MenuLayout : public ::testing::TestWithParam<Screen> {
protected:
    void SetUp() override {
        engine::Input::of(*world.engine).setScreenSize({GetParam().width, GetParam().height});
        world.load("MainMenu");
        world.run(world.network->profile().loadSeconds + 0.5);
        menu = game::RunState::of(*world.engine).main<game::MainMenuManager>().get();
        ASSERT_NE(menu, nullptr);
        // The UI system belongs to the loaded scene, so it is fetched after the load.
        ui = world.engine->scene().system<engine::UiSystem>();
        engine::GameObject* strip = world.engine->find("AdBanner/Strip");
        ASSERT_NE(strip, nullptr) << "the menu banner is shown";
        banner = gametest::screenRectOf(*ui, *strip);
    }
    engine::UiRect rectOf(const std::string& path) {
        // "Home/Best" is looked up as "Menu/Canvas/Home/Best". The result is dereferenced
        // directly, so the path must exist in the scene.
        return gametest::screenRectOf(*ui, *world.engine->find("Menu/Canvas/" + path));
    }

    servicestest::World world;
    MainMenuManager* menu = nullptr;
    engine::UiSystem* ui = nullptr;
    engine::UiRect banner;
};

TEST_P(MenuLayout, TheShopsHintsAndListsLieClearOfTheBanner) {
    for (const game::MainMenuScreen screen : {game::MainMenuScreen::Skins, game::MainMenuScreen::Backgrounds}) {
        menu->showScreen(screen);
        const std::string name = screen == game::MainMenuScreen::Skins ? "Skins" : "Backgrounds";
        for (const char* part : {"/Hint", "/List"}) {
            SCOPED_TRACE(name + part);
            const engine::UiRect r = rectOf(name + part);
            // Edges that merely touch do not count as overlap: a list starting at y 100 passes
            // against a banner ending at 100.
            EXPECT_FALSE(gametest::overlap(r, banner));
            EXPECT_GE(r.min.y, 0.0f);
        }
        EXPECT_FALSE(gametest::overlap(rectOf(name + "/Hint"), rectOf(name + "/List")));
    }
}

TEST_P(MenuLayout, TheHomeScreenKeepsEveryControlClearOfTheBannerAndOfEachOther) {
    // The rewarded offer where it stands once offered.
    menu->rewardAdBtnAnim->setPos(1.0f);
    const std::vector<std::string> parts = {
        "Home/Title",          "Home/Tagline",      "Home/Best",
        "Wallet",              "Home/PlayButton",   "Home/SkinsButton",
        "Home/BackgroundsButton", "Home/SettingsButton", "Home/InfoButton",
        "Home/LeaderboardButton", "Home/QuitButton", "Home/RewardOffer/RewardButton",
        "Home/DailyButton",    "Home/DailyBest"};
    std::vector<engine::UiRect> rects;
    for (const std::string& part : parts) rects.push_back(rectOf(part));
    const glm::vec2 screen(GetParam().width, GetParam().height);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        SCOPED_TRACE(parts[i]);
        EXPECT_FALSE(gametest::overlap(rects[i], banner));
        EXPECT_GE(rects[i].min.x, 0.0f);
        EXPECT_GE(rects[i].min.y, 0.0f);
        EXPECT_LE(rects[i].max().x, screen.x);
        EXPECT_LE(rects[i].max().y, screen.y);
        // Starting at i + 1 compares each pair once and no part with itself: 14 parts give 91
        // pairs.
        for (std::size_t j = i + 1; j < parts.size(); ++j)
            EXPECT_FALSE(gametest::overlap(rects[i], rects[j])) << "and " << parts[j];
    }
}

// Beyond the usual shapes, 1280x450 is wider than 21:9 and 700x700 is narrower than 4:3.
INSTANTIATE_TEST_SUITE_P(Screens, MenuLayout,
                         ::testing::Values(Screen{960, 720}, Screen{1280, 720}, Screen{1920, 1080}, Screen{2400, 1080},
                                           Screen{2520, 1080}, Screen{1280, 450}, Screen{700, 700}));

}  // namespace
