// The browser page around the program (web/page.js): what only the page learns from the browser,
// read once a frame. Exists in the browser build only.
#pragma once
#ifdef __EMSCRIPTEN__
#include <functional>

#include "engine/platform/screen_metrics.h"

namespace engine {

struct DeviceTilt {
    bool known = false; // false until the browser reported an orientation
    float beta = 0;     // front-to-back, degrees
    float gamma = 0;    // left-to-right, degrees
};

class BrowserPage {
public:
    // Held in portrait, the page covers the game with a card asking to turn the phone.
    bool portrait() const;
    // Back gestures since the last call; each is one Back for the game.
    int takeBackPresses();
    double devicePixelRatio() const;
    // The page's env(safe-area-inset-*), in CSS pixels: a phone browser's CSS pixel is its dp.
    ScreenInsets safeInsets() const;
    DeviceTilt tilt() const;
    // The screen's rotation counter-clockwise from the device's natural orientation, degrees.
    int screenAngle() const;
    // Whether progress reaches the browser's persistent storage (false in a private window).
    bool storageAvailable() const;
    // Called at once when the page is hidden (tab switched, app left, screen off): the browser
    // stops the frames then, so pausing and banking cannot wait for the next one.
    static void onHidden(std::function<void()> handler);
    // The page's size in CSS pixels, which the canvas fills: the window size to give SDL, which
    // draws at devicePixelRatio times that (its high-DPI mode).
    void viewportSize(int& width, int& height) const;
    // Called at once when the page is shown again.
    static void onShown(std::function<void()> handler);
    // Called at once when the page is being left for good or frozen (the browser may end a
    // frozen page without telling it again): what a quitting program keeps must be kept now.
    static void onLeaving(std::function<void()> handler);
};

} // namespace engine

#endif
