// The toast: a message that shows at once, stays on real time (also while the game is paused),
// fades and goes, and keeps working after a scene change.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/core/run_state.h"
#include "game/ui/toast.h"
#include "ui_world.h"

namespace {

using game::Toast;

TEST(Toast, ShowsAtOnceStaysOnRealTimeThenGoesAndSurvivesASceneChange) {
    uitest::World world;
    world.engine->loadSceneNow("Meadow");
    world.run(0.1, 1.0 / 60.0);
    world.engine->time().setTimeScale(0.0f);  // a paused game: the message still goes away
    Toast::show(*world.engine, "Screenshot saved\n/tmp/shot.png");
    ASSERT_TRUE(game::RunState::of(*world.engine).main<game::Toast>());
    Toast& toast = *game::RunState::of(*world.engine).main<game::Toast>();
    ASSERT_TRUE(toast.panel && toast.label);
    EXPECT_TRUE(toast.panel->gameObject().activeInHierarchy());
    EXPECT_EQ(toast.label->text, "Screenshot saved\n/tmp/shot.png");
    // It never takes a press: what lies under it still answers.
    engine::UiSystem* kept = world.engine->keptScene().system<engine::UiSystem>();
    ASSERT_NE(kept, nullptr);
    kept->updateLayout();
    auto& card = toast.panel->gameObject().rectTransform<engine::RectTransform>();
    const glm::vec2 middle = engine::localPointToScreenPoint(card.localToWorldMatrix(), kept->rectOf(card).center());
    EXPECT_FALSE(kept->hitCanvasOrder(middle).has_value());
    const float opaque = toast.label->color.a;
    world.run(toast.showSeconds - 0.2, 1.0 / 60.0);
    EXPECT_TRUE(toast.panel->gameObject().activeInHierarchy());
    EXPECT_FLOAT_EQ(toast.label->color.a, opaque);
    world.run(0.2 + toast.fadeSeconds * 0.5, 1.0 / 60.0);
    EXPECT_LT(toast.label->color.a, opaque);  // fading
    world.run(toast.fadeSeconds, 1.0 / 60.0);
    EXPECT_FALSE(toast.panel->gameObject().activeInHierarchy());

    // The next scene has no toast of its own: the kept one answers, and only one exists.
    world.engine->time().setTimeScale(1.0f);
    world.engine->loadScene(0);
    world.run(0.1, 1.0 / 60.0);
    Toast::show(*world.engine, "Tilt calibrated");
    EXPECT_EQ(game::RunState::of(*world.engine).main<game::Toast>().get(), &toast);
    EXPECT_TRUE(toast.panel->gameObject().activeInHierarchy());
    EXPECT_EQ(toast.label->text, "Tilt calibrated");
    // Showing again while shown restarts the message at full strength.
    world.run(toast.showSeconds + toast.fadeSeconds * 0.5, 1.0 / 60.0);
    Toast::show(*world.engine, "again");
    EXPECT_FLOAT_EQ(toast.label->color.a, opaque);
    EXPECT_FLOAT_EQ(toast.shownFor(), 0.0f);
}

}  // namespace
