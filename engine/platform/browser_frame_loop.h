// The browser calls the program once per display frame instead of the program looping: the
// frame function runs from requestAnimationFrame until it returns false. Browser build only.
#pragma once
#ifdef __EMSCRIPTEN__
#include <functional>

namespace engine {

class BrowserFrameLoop {
public:
    // Does not return: the page keeps the program alive between frames.
    [[noreturn]] static void run(std::function<bool()> frame);
    // Runs once after the last frame (the frame function returned false): what the desktop does
    // after its loop, since nothing after run() ever runs here.
    static void onEnd(std::function<void()> handler);
};

} // namespace engine
#endif
