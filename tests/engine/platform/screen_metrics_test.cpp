/*
 * Checks how screen density and safe insets are cleaned of unusable values and scaled to pixels,
 * at dpi / 160 pixels per dp.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/platform/screen_metrics.h"

namespace {

using engine::ScreenInsets;
using engine::ScreenMetrics;

TEST(ScreenMetrics, OddReportsFallBackToTheBaselineAndNoInsets) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float dpi;
        float expectedDpi;
    } densities[] = {{420.0f, 420.0f}, {160.0f, 160.0f}, {0.0f, 160.0f}, {-96.0f, 160.0f}, {nan, 160.0f}, {inf, 160.0f}};
    // The reported dpi is printed because all rows fail on the same line.
    for (const auto& d : densities) EXPECT_FLOAT_EQ(ScreenMetrics(d.dpi).dpi(), d.expectedDpi) << d.dpi;
    EXPECT_FLOAT_EQ(ScreenMetrics(420.0f).pixelsPerDp(), 2.625f);
    // Each edge is judged alone: -4, NaN and infinity become 0, the 12 stays.
    EXPECT_EQ(ScreenMetrics(160.0f, {-4.0f, nan, inf, 12.0f}).safeInsetsDp(), (ScreenInsets{0.0f, 0.0f, 0.0f, 12.0f}));
}

TEST(ScreenMetrics, InsetsInPixelsFollowTheDensityAndNeverSwallowTheScreen) {
    const ScreenMetrics phone(420.0f, {48.0f, 10.0f, 48.0f, 0.0f});
    // At 2.625 pixels per dp, 48 dp gives 126 and 10 dp gives 26.25, left unrounded.
    EXPECT_EQ(phone.safeInsetsPixels({2400.0f, 1080.0f}), (ScreenInsets{126.0f, 26.25f, 126.0f, 0.0f}));
    // 252 px of insets on a 200 px wide screen would leave nothing: that axis keeps the whole width.
    EXPECT_EQ(phone.safeInsetsPixels({200.0f, 1080.0f}), (ScreenInsets{0.0f, 26.25f, 0.0f, 0.0f}));
    EXPECT_EQ(ScreenMetrics().safeInsetsPixels({1280.0f, 720.0f}), ScreenInsets{});
}

}  // namespace
