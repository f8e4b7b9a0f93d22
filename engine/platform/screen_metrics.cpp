/*
 * Cleans the platform's density and insets once, at construction, so that the conversion to pixels
 * can multiply without checking them again.
 */
#include "engine/platform/screen_metrics.h"

#include <cmath>

namespace engine {
namespace {

float insetOrNone(float dp) { return std::isfinite(dp) && dp > 0.0f ? dp : 0.0f; }

}  // namespace

ScreenMetrics::ScreenMetrics(float dpi, ScreenInsets safeInsetsDp)
    : dpi_(std::isfinite(dpi) && dpi > 0.0f ? dpi : kBaselineDpi),
      safeInsetsDp_{insetOrNone(safeInsetsDp.left), insetOrNone(safeInsetsDp.top), insetOrNone(safeInsetsDp.right),
                    insetOrNone(safeInsetsDp.bottom)} {}

ScreenInsets ScreenMetrics::safeInsetsPixels(glm::vec2 pixels) const {
    const float scale = pixelsPerDp();
    ScreenInsets insets{safeInsetsDp_.left * scale, safeInsetsDp_.top * scale, safeInsetsDp_.right * scale,
                        safeInsetsDp_.bottom * scale};
    // At 320 dpi the scale is 2, so side insets of 30 dp each take 120 pixels: a screen 120 pixels
    // wide or narrower drops both.
    if (insets.left + insets.right >= pixels.x) insets.left = insets.right = 0.0f;
    if (insets.top + insets.bottom >= pixels.y) insets.top = insets.bottom = 0.0f;
    return insets;
}

}  // namespace engine
