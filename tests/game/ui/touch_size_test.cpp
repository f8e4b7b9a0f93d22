// The 1280x720 layouts on phone screens: every control a finger can press on every screen of the
// interface has a hit area of at least 48 dp on both sides, at a phone's density and at the
// baseline one, while what is drawn stays exactly as it is at the baseline density.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <sstream>

#include "engine/ui/canvas_scaling.h"
#include "interface_screens.h"

namespace {

// One run of the suite. A dp is 1/160 inch, so 420 dpi gives 2.625 pixels per dp and 48 dp take
// 126 pixels; at 160 dpi they take 48.
struct Display {
    int width;
    int height;
    float dpi;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Display; failure messages and the figures line print through it.
void PrintTo(const Display& d, std::ostream* out) { *out << d.width << "x" << d.height << " at " << d.dpi << " dpi"; }

// Flattens the drawn elements to text in list order, so one string comparison covers names, order,
// positions and sizes, and a failure shows both lists. Streams print six significant digits, so
// smaller differences go unnoticed.
std::string describe(const std::vector<engine::DrawnElement>& drawn) {
    std::ostringstream out;
    for (const engine::DrawnElement& e : drawn)
        out << e.object->name() << " " << e.screenRect.min.x << "," << e.screenRect.min.y << " " << e.screenRect.size.x
            << "x" << e.screenRect.size.y << "\n";
    return out.str();
}

// Lets inner stick out by 0.01 on each side to absorb float rounding: an inner edge at 9.995 still
// counts as inside an outer edge at 10.
bool holds(const engine::UiRect& outer, const engine::UiRect& inner) {
    constexpr float kSlack = 0.01f;
    return outer.min.x <= inner.min.x + kSlack && outer.min.y <= inner.min.y + kSlack &&
           outer.max().x >= inner.max().x - kSlack && outer.max().y >= inner.max().y - kSlack;
}

class TouchSize : public ::testing::TestWithParam<Display> {};

TEST_P(TouchSize, EveryControlIsAFingertipWideAndDrawnAsAtTheBaselineDensity) {
    uitest::World world;
    const Display display = GetParam();
    const engine::ScreenMetrics phone(display.dpi);
    const engine::ScreenMetrics baseline;
    uitest::setScreen(world, {display.width, display.height}, phone);
    std::map<std::string, float> smallestSideDp;  // per control, over every screen it shows on
    uitest::visitEveryScreen(world, [&](const std::string& screen, engine::UiSystem& ui) {
        const std::vector<engine::TappableElement> controls = ui.tappableElements();
        // With no controls the loop below would check nothing and pass.
        EXPECT_FALSE(controls.empty()) << screen;
        for (const engine::TappableElement& control : controls) {
            const glm::vec2 sideDp = control.touchRect.size / phone.pixelsPerDp();
            const std::string name = screen + ": " + control.object->name();
            EXPECT_GE(std::min(sideDp.x, sideDp.y), engine::kMinTouchTargetDp - 0.01f)
                << name << " takes presses over " << sideDp.x << "x" << sideDp.y << " dp";
            EXPECT_TRUE(holds(control.touchRect, control.screenRect)) << name << ": presses miss part of what is drawn";
            const float side = std::min(sideDp.x, sideDp.y);
            // emplace leaves an existing entry alone and returns it, so a name met again on the
            // same screen keeps its smaller side.
            auto [known, added] = smallestSideDp.emplace(name, side);
            if (!added) known->second = std::min(known->second, side);
        }
        const std::string drawnHere = describe(ui.drawnElements());
        // Only the density service changes between the two descriptions. The phone's metrics go
        // back before the comparison, because the later screens are measured in the same world.
        world.engine->setService(std::make_shared<engine::ScreenMetrics>(baseline));
        const std::string drawnAtBaseline = describe(ui.drawnElements());
        world.engine->setService(std::make_shared<engine::ScreenMetrics>(phone));
        EXPECT_EQ(drawnHere, drawnAtBaseline) << screen << ": the density changed what is drawn";
    });
    float smallest = 1e9f;
    int underSize = 0;
    for (const auto& [name, side] : smallestSideDp) {
        smallest = std::min(smallest, side);
        // Uses the same tolerance as the expectation above, so the count agrees with the reported
        // failures.
        underSize += side < engine::kMinTouchTargetDp - 0.01f ? 1 : 0;
    }
    std::cout << "[ figures  ] " << testing::PrintToString(display) << ": " << underSize << " of "
              << smallestSideDp.size() << " controls under 48 dp, the smallest " << smallest << " dp\n";
}

INSTANTIATE_TEST_SUITE_P(Phones, TouchSize,
                         ::testing::Values(Display{1920, 1080, 420.0f}, Display{2400, 1080, 420.0f},
                                           Display{1920, 1080, 160.0f}, Display{2400, 1080, 160.0f}),
                         [](const ::testing::TestParamInfo<Display>& info) {
                             // GoogleTest wants unique names of letters, digits and underscores,
                             // such as 1920x1080_420dpi. The cast drops the decimal point, so
                             // densities that differ only in their fraction would clash.
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) + "_" +
                                    std::to_string(static_cast<int>(info.param.dpi)) + "dpi";
                         });

}  // namespace
