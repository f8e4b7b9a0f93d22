#pragma once
// ScreenMetrics: what the platform tells about the screen besides its size: how dense its pixels
// are, and the insets that keep the interface clear of cut-outs and rounded corners. Both are in
// density-independent pixels (dp): at the baseline density of 160 dpi one dp is one pixel, so a
// fingertip stays the same size on every screen.
#include <glm/vec2.hpp>

namespace engine {

// Distances from the screen's edges, in dp (or pixels, as the caller says).
struct ScreenInsets {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    friend bool operator==(const ScreenInsets&, const ScreenInsets&) = default;
};

class ScreenMetrics {
public:
    static constexpr float kBaselineDpi = 160.0f;

    // A density that is not a positive finite number reads as the baseline, and an inset that is
    // not a non-negative finite number as none: a platform's odd report never breaks the layout.
    explicit ScreenMetrics(float dpi = kBaselineDpi, ScreenInsets safeInsetsDp = {});

    float dpi() const { return dpi_; }
    float pixelsPerDp() const { return dpi_ / kBaselineDpi; }
    const ScreenInsets& safeInsetsDp() const { return safeInsetsDp_; }
    // The safe insets in pixels of a screen of `pixels`. Insets that would leave no safe part at
    // all (more than the screen on one axis) are dropped on that axis.
    ScreenInsets safeInsetsPixels(glm::vec2 pixels) const;

private:
    float dpi_;
    ScreenInsets safeInsetsDp_;
};

}  // namespace engine
