#pragma once
// The browser build's link between the page (engine/platform/browser_page.h) and the game: the
// page hidden or held in portrait pauses a run as a lost focus does, the page left or frozen banks it as quitting
// does (so does the game's own quit, after which the page offers to start again), the back
// gesture is Back, the device's orientation is the tilt reading, the window follows
// the page's size, and the page's pixel ratio and safe area are the screen's metrics. Browser build only.
#ifdef __EMSCRIPTEN__
#include <functional>

#include "engine/platform/screen_metrics.h"

namespace engine {
class Engine;
class Input;
class Window;
}  // namespace engine

namespace app {

class BrowserPageLink {
public:
    // `frame` runs one frame of the program; it is run at once when the page is hidden, since
    // the browser gives no more frames until it is shown again.
    BrowserPageLink(engine::Engine& engine, engine::Input& input, engine::Window& window, std::function<bool()> frame);
    // Once a frame, after the platform's events: what the page reported since the last frame.
    void update();

private:
    // Banks a run in progress and writes the store, as the desktop does when it quits.
    void keepAsOnQuit();

    engine::Engine& engine_;
    engine::Input& input_;
    engine::Window& window_;
    std::function<bool()> frame_;
    bool portrait_ = false;
    float pixelRatio_ = 0;  // what the screen metrics were last made of
    engine::ScreenInsets safeInsets_;
};

}  // namespace app
#endif
