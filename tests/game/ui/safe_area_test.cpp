// A phone's safe area (cut-outs, rounded corners): with insets on the left and right, nothing of
// the interface on any screen crosses them except the backdrops behind it, which reach the
// screen's edges as the course picture does.
#include <gtest/gtest.h>

#include <set>

#include "interface_screens.h"

namespace {

struct SafeDisplay {
    int width;
    int height;
    float dpi;
    engine::ScreenInsets insetsDp;
};

void PrintTo(const SafeDisplay& d, std::ostream* out) {
    *out << d.width << "x" << d.height << " at " << d.dpi << " dpi, insets " << d.insetsDp.left << ","
         << d.insetsDp.top << "," << d.insetsDp.right << "," << d.insetsDp.bottom;
}

class SafeArea : public ::testing::TestWithParam<SafeDisplay> {};

bool coversScreen(const engine::UiRect& rect, glm::vec2 screen) {
    return rect.min.x <= 0.5f && rect.min.y <= 0.5f && rect.max().x >= screen.x - 0.5f && rect.max().y >= screen.y - 0.5f;
}

bool isUnder(const engine::GameObject* object, const std::set<const engine::GameObject*>& backdrops) {
    for (const engine::GameObject* o = object; o; o = o->parent())
        if (backdrops.count(o)) return true;
    return false;
}

TEST_P(SafeArea, NothingButTheBackdropsCrossesTheInsets) {
    const SafeDisplay display = GetParam();
    const engine::ScreenMetrics metrics(display.dpi, display.insetsDp);
    const glm::vec2 screen(display.width, display.height);
    const engine::ScreenInsets px = metrics.safeInsetsPixels(screen);
    uitest::World world;
    uitest::setScreen(world, {display.width, display.height}, metrics);
    int backdropsSeen = 0;
    uitest::visitEveryScreen(world, [&](const std::string& name, engine::UiSystem& ui) {
        const engine::UiRect safe = ui.safeScreenRect();
        EXPECT_FLOAT_EQ(safe.min.x, px.left);
        EXPECT_FLOAT_EQ(safe.max().x, screen.x - px.right);
        const std::vector<engine::DrawnElement> drawn = ui.drawnElements();
        std::set<const engine::GameObject*> backdrops;  // and the pictures drawn on them
        for (const engine::DrawnElement& e : drawn)
            if (coversScreen(e.screenRect, screen)) backdrops.insert(e.object);
        backdropsSeen += static_cast<int>(backdrops.size());
        for (const engine::DrawnElement& e : drawn) {
            if (isUnder(e.object, backdrops)) continue;
            const engine::UiRect& r = e.screenRect;
            EXPECT_TRUE(r.min.x >= safe.min.x - 0.5f && r.max().x <= safe.max().x + 0.5f &&
                        r.min.y >= safe.min.y - 0.5f && r.max().y <= safe.max().y + 0.5f)
                << name << ": " << e.object->name() << " spans x " << r.min.x << ".." << r.max().x << ", y " << r.min.y
                << ".." << r.max().y << " outside the safe x " << safe.min.x << ".." << safe.max().x;
        }
    });
    // The menu's picture and the dims of the panels and dialogs still fill the screen.
    EXPECT_GT(backdropsSeen, 0);
}

INSTANTIATE_TEST_SUITE_P(Phones, SafeArea,
                         ::testing::Values(SafeDisplay{2400, 1080, 420.0f, {48.0f, 0.0f, 48.0f, 0.0f}},
                                           SafeDisplay{1280, 720, 160.0f, {48.0f, 0.0f, 48.0f, 0.0f}},
                                           SafeDisplay{1920, 1080, 420.0f, {48.0f, 24.0f, 0.0f, 24.0f}}));

}  // namespace
