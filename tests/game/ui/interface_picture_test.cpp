// The in-game interface drawn offscreen at the two screen sizes it is made for: every panel
// shows its card where it belongs. Set TUMBLEWAY_TEST_PICTURES to a folder to keep the pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/rect_transform.h"
#include "engine/input/input.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/window.h"
#include "engine/render/image.h"
#include "engine/render/render_context.h"
#include "engine/render/render_setup.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"
#include "game/core/game_manager.h"
#include "game/core/run_state.h"
#include "game/register.h"
#include "game/ui/game_menu_manager.h"
#include "game/ui/settings_manager.h"
#include "ui_world.h"

namespace {

struct ScreenSize {
    int width;
    int height;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// ScreenSize. A failing case is then reported as 1280x720 and not as raw bytes.
void PrintTo(const ScreenSize& size, std::ostream* out) { *out << size.width << "x" << size.height; }

// Builds one engine per screen size around a hidden offscreen window, with preferences in a folder
// of its own. Tests call the menus directly, let time pass with run() and look at single pixels
// with shot().
class InterfacePicture : public ::testing::TestWithParam<ScreenSize> {
protected:
    void SetUp() override {
        game::registerAll();
        size = GetParam();
        engine::WindowOptions options;
        options.width = size.width;
        options.height = size.height;
        options.offscreen = true;
        options.hidden = true;
        std::string error;
        window = engine::Window::create(options, &error);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so nothing is drawn
        // without a window.
        ASSERT_NE(window, nullptr) << error;
        folder = uitest::freshFolder();
        game = std::make_unique<engine::Engine>(engine::Content::fromSearchPath(TUMBLEWAY_CONTENT_DIRS),
                                                uitest::projectWithFixtures());
        game->setService(std::make_shared<engine::PreferenceStore>(folder));
        // Input, window and, further down, the interface all get the same size. shot() relies on
        // this when it turns a layout position into a pixel.
        game->setService(std::make_shared<engine::Input>()).setScreenSize({size.width, size.height});
        context = &engine::attachRenderer(*game, window.get());
        game->setService(std::shared_ptr<engine::AudioSystem>(engine::AudioSystem::create(false)));
        game->loadSceneNow("test_interface");
        ui = game->scene().system<engine::UiSystem>();
        ui->setReadsInput(false);
        ui->setScreenSize({static_cast<float>(size.width), static_cast<float>(size.height)});
        run(0.1);
        menus = game::RunState::of(*game).main<game::GameMenuManager>().get();
        ASSERT_NE(menus, nullptr);
    }
    void TearDown() override {
        // The engine goes before the window because its renderer was attached to the window
        // through a plain pointer. The folder goes last, after the engine that was given the
        // preference store on it.
        game.reset();
        window.reset();
        std::filesystem::remove_all(folder);
    }
    void run(double seconds) {
        // Time passes in fixed steps of 1/30 s, whatever the speed of the machine, and a part step
        // counts as a whole one: run(0.05) draws on t = 0 and t = 0.033, two frames.
        for (double t = 0.0; t < seconds; t += 1.0 / 30.0) game->runFrame(1.0 / 30.0);
    }
    // Draws the frame, keeps it when asked, and gives the colour at a point of an element.
    glm::vec4 shot(const std::string& name, const std::string& element, glm::vec2 fraction = {0.5f, 0.5f}) {
        // This draws the present state without running a frame, so a change in the menus needs a
        // run() before it can be expected in the picture.
        engine::renderFrame(*game, *context);
        const engine::Image image = context->readScreen();
        // The file name holds the shot's name and the screen size, as in hud_1280x720.png. A
        // second shot of the same name and size writes to the same file.
        if (const char* keep = std::getenv("TUMBLEWAY_TEST_PICTURES"))
            image.writePng(std::filesystem::path(keep) /
                           (name + "_" + std::to_string(size.width) + "x" + std::to_string(size.height) + ".png"));
        ui->updateLayout();
        engine::GameObject* object = game->scene().find(element);
        if (!object) {
            // The failure has to be recorded here: the empty colour returned next is black, which
            // would pass a check that a pixel is dark or is not the sky.
            ADD_FAILURE() << "no element " << element;
            return {};
        }
        auto& rt = object->rectTransform<engine::RectTransform>();
        const engine::UiRect r = ui->rectOf(rt);
        // The fraction runs from the rectangle's min corner to its max: {0.06, 0.5} is just inside
        // the left edge at half height.
        const glm::vec2 p = engine::localPointToScreenPoint(rt.localToWorldMatrix(), r.min + r.size * fraction);
        // Screen points count y from the bottom and image rows count from the top. At height 720,
        // y = 0 reads row 719.
        return image.pixel(static_cast<int>(p.x), size.height - 1 - static_cast<int>(p.y));
    }
    // Compares by distance in RGB and ignores alpha. Against white with the usual tolerance, a
    // grey of 0.96 passes (distance 0.069) and one of 0.95 fails (0.087).
    static bool near(const glm::vec4& colour, const glm::vec3& expected, float tolerance = 0.08f) {
        return glm::length(glm::vec3(colour) - expected) < tolerance;
    }

    ScreenSize size{};
    std::unique_ptr<engine::Window> window;
    std::filesystem::path folder;
    std::unique_ptr<engine::Engine> game;
    // These three point into what the engine owns and are good only until TearDown releases it.
    engine::RenderContext* context = nullptr;
    engine::UiSystem* ui = nullptr;
    game::GameMenuManager* menus = nullptr;
};

constexpr const char* kCanvas = "Interface/Canvas";
const glm::vec3 kPanelWhite{1.0f, 1.0f, 1.0f};

TEST_P(InterfacePicture, EveryPanelShowsItsCard) {
    game::RunState::of(*game).main<game::GameManager>()->bestScore = 200.0f;
    menus->onGameStart();  // with a best score to bring in
    game::RunState::of(*game).main<game::GameManager>()->score = 123.45f;
    game::RunState::of(*game).main<game::GameManager>()->gems = 7;
    menus->updateUI();
    run(1.5);
    const glm::vec4 sky = shot("hud", std::string(kCanvas) + "/HUD", {0.5f, 0.6f});
    // Sampled near the pill's left end. Sky colour at this point would mean that the chip is not
    // there.
    EXPECT_FALSE(near(shot("hud", std::string(kCanvas) + "/HUD/BestSlot/Best/Pill", {0.1f, 0.5f}), {0.55f, 0.75f, 0.95f}, 0.1f))
        << "the best score has come in";
    EXPECT_TRUE(near(sky, {0.55f, 0.75f, 0.95f}, 0.1f)) << "the HUD leaves the view free";

    menus->pause();
    run(0.6);
    // The card's white left of its buttons, under the dimmed view around it.
    EXPECT_TRUE(near(shot("pause", std::string(kCanvas) + "/PauseMenu/Card", {0.06f, 0.5f}), kPanelWhite));
    // This point lies at the left edge, outside the card. An undimmed sky would have a blue of
    // about 0.95.
    EXPECT_LT(shot("pause", std::string(kCanvas) + "/PauseMenu", {0.05f, 0.5f}).b, 0.8f);

    menus->settingsEnter();
    run(0.6);
    EXPECT_TRUE(near(shot("settings", std::string(kCanvas) + "/SettingsMenu/Card", {0.5f, 0.08f}), kPanelWhite));
    auto* settings = game->scene().find("Interface")->getComponent<game::SettingsManager>();
    settings->fpsLimitDropDown->show();
    run(0.1);
    // The open list of frame rates lies over the panel: its last option still on the card.
    EXPECT_TRUE(settings->fpsLimitDropDown->isExpanded());
    // The colour is not checked here; the call keeps a picture and fails if the card cannot be
    // found.
    shot("settings_fps", std::string(kCanvas) + "/SettingsMenu/Card");
    settings->fpsLimitDropDown->hide();
    settings->controlTypeShiftRight();
    run(0.2);
    EXPECT_TRUE(near(shot("settings_tilt", std::string(kCanvas) + "/SettingsMenu/Card", {0.5f, 0.08f}), kPanelWhite));
    menus->settingsExit();

    menus->showTimer(true);
    menus->setTimer(3);
    menus->resume();
    run(0.3);
    shot("countdown", std::string(kCanvas) + "/PauseTimer");
    menus->showTimer(false);

    // The record is reported before the run ends, so the game-over panel opens with it already
    // known.
    menus->onRecordBeat();
    menus->gameOver();
    run(2.0);
    EXPECT_TRUE(near(shot("gameover", std::string(kCanvas) + "/GameOverMenu/Card", {0.06f, 0.5f}), kPanelWhite));
}

// The last argument names each case by its size. GoogleTest allows only letters, digits and
// underscores there, which 1280x720 keeps to.
INSTANTIATE_TEST_SUITE_P(Screens, InterfacePicture, ::testing::Values(ScreenSize{1280, 720}, ScreenSize{1920, 1080}),
                         [](const auto& info) { return std::to_string(info.param.width) + "x" + std::to_string(info.param.height); });

}  // namespace
