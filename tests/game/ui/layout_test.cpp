// Where the in-game interface puts things on screens of several shapes: the panels keep their
// margins, the frame-rate list stays on its card and off the buttons, the HUD keeps the middle
// of the view (where the course runs towards the horizon) free, and the knob shows on its base.
#include <gtest/gtest.h>

#include <string>

#include "../screen_rect.h"
#include "engine/core/rect_transform.h"
#include "engine/input/input.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_system.h"
#include "game/core/game_manager.h"
#include "game/core/run_state.h"
#include "game/player/player_controller_joystick.h"
#include "game/ui/game_menu_manager.h"
#include "game/ui/settings_manager.h"
#include "ui_world.h"

namespace {

struct Screen {
    int width;
    int height;
};

void PrintTo(const Screen& s, std::ostream* out) { *out << s.width << "x" << s.height; }

class Layout : public ::testing::TestWithParam<Screen> {
protected:
    void SetUp() override {
        engine::Input::of(*world.engine).setScreenSize({GetParam().width, GetParam().height});
        world.loadInterface();
        ui = world.engine->scene().system<engine::UiSystem>();
        ui->setReadsInput(false);
        menus = game::RunState::of(*world.engine).main<game::GameMenuManager>().get();
        ASSERT_NE(menus, nullptr);
    }
    engine::UiRect onScreen(const engine::RectTransform& rt, const engine::UiRect& local) const {
        return gametest::screenRectOf(rt, local);
    }
    engine::UiRect onScreen(const std::string& path) {
        return gametest::screenRectOf(*ui, world.find("Interface/Canvas/" + path));
    }
    static bool overlap(const engine::UiRect& a, const engine::UiRect& b) { return gametest::overlap(a, b); }
    glm::vec2 screen() const { return {GetParam().width, GetParam().height}; }

    uitest::World world;
    engine::UiSystem* ui = nullptr;
    game::GameMenuManager* menus = nullptr;
};

TEST_P(Layout, EveryCardKeepsAMarginToTheScreenEdges) {
    const float margin = 0.03f * std::min(screen().x, screen().y);
    menus->pause();
    world.run(0.5);
    const engine::UiRect pause = onScreen("PauseMenu/Card");
    menus->settingsEnter();
    world.run(0.5);
    const engine::UiRect settings = onScreen("SettingsMenu/Card");
    for (const engine::UiRect& card : {pause, settings}) {
        EXPECT_GE(card.min.x, margin);
        EXPECT_GE(card.min.y, margin);
        EXPECT_LE(card.max().x, screen().x - margin);
        EXPECT_LE(card.max().y, screen().y - margin);
    }
}

TEST_P(Layout, TheFrameRateListStaysOnItsCardAndOffTheButtons) {
    menus->pause();
    menus->settingsEnter();
    world.run(0.5);
    auto* settings = world.find("Interface").getComponent<game::SettingsManager>();
    engine::Dropdown& list = *settings->fpsLimitDropDown;
    list.show();
    ASSERT_TRUE(list.isExpanded());
    ui->updateLayout();
    const engine::UiRect opened = onScreen(list.gameObject().rectTransform<engine::RectTransform>(), list.listRect());
    const engine::UiRect card = onScreen("SettingsMenu/Card");
    EXPECT_GE(opened.min.y, card.min.y);
    EXPECT_LE(opened.max().y, card.max().y);
    EXPECT_FALSE(overlap(opened, onScreen("SettingsMenu/Card/ResetButton")));
    EXPECT_FALSE(overlap(opened, onScreen("SettingsMenu/Card/DoneButton")));
}

TEST_P(Layout, TheHudLeavesTheMiddleOfTheViewFree) {
    // The course runs up the middle third of the view to the top edge, where it meets the horizon.
    const engine::UiRect middle{{screen().x / 3.0f, 0.0f}, {screen().x / 3.0f, screen().y}};
    for (const char* element : {"HUD/ScoreSlot", "HUD/BestSlot", "HUD/GemSlot", "HUD/PauseButton"}) {
        SCOPED_TRACE(element);
        EXPECT_FALSE(overlap(onScreen(element), middle));
    }
}

TEST_P(Layout, TheBestScoreComesInWithoutCrossingTheScore) {
    // A run with a best score to beat: the best-score chip plays its entry.
    game::RunState::of(*world.engine).main<game::GameManager>()->bestScore = 12.5f;
    menus->onGameStart();
    for (double t = 0.0; t < 1.6; t += 0.02) {
        world.run(0.02, 0.02);
        EXPECT_FALSE(overlap(onScreen("HUD/BestSlot"), onScreen("HUD/ScoreSlot"))) << "at " << t << " s";
    }
}

TEST_P(Layout, TheKnobStandsOutFromItsBaseAtEveryOpacity) {
    auto* scheme = world.find("Interface/Controls/Joystick Controls").getComponent<game::PlayerControllerJoystick>();
    ASSERT_TRUE(scheme && scheme->joystick);
    for (const float alpha : {0.25f, 1.0f}) {
        scheme->changeOpaque(alpha);
        const glm::vec4 base = scheme->joystick->baseRect->gameObject().getComponent<engine::UiImage>()->color;
        const glm::vec4 knob = scheme->joystick->stickRect->gameObject().find("Face")->getComponent<engine::UiImage>()->color;
        auto luminance = [](const glm::vec4& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; };
        EXPECT_GT(std::abs(luminance(knob) - luminance(base)), 0.4f) << "alpha " << alpha;
        // The rim round the face is as dark as the base and drawn stronger: it shows on white snow.
        const glm::vec4 rim = scheme->joystick->stickRect->gameObject().getComponent<engine::UiImage>()->color;
        EXPECT_LT(luminance(rim), 0.3f);
        EXPECT_GE(rim.a, std::min(1.0f, 1.5f * base.a)) << "alpha " << alpha;
    }
}

// The sizes cover three shapes of screen: 4:3 twice, 16:9 twice, and the long 20:9.
INSTANTIATE_TEST_SUITE_P(Screens, Layout,
                         ::testing::Values(Screen{800, 600}, Screen{1024, 768}, Screen{1280, 720}, Screen{1920, 1080},
                                           Screen{2400, 1080}));

}  // namespace
