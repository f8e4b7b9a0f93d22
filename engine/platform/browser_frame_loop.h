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
};

} // namespace engine
#endif
