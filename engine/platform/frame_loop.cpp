#include "engine/platform/frame_loop.h"

#include "engine/platform/browser_frame_loop.h"
#include "engine/platform/quit_signals.h"
#include "engine/platform/window.h"

namespace engine {

void FrameLoop::run(Window* window, const Frame& frame) {
#ifdef __EMSCRIPTEN__
    // The browser paces the frames (requestAnimationFrame) and the program never returns.
    (void)window;
    BrowserFrameLoop::run(frame);
#else
    while (!QuitSignals::requested() && frame()) {
        if (window) window->waitForNextFrame();
    }
#endif
}

}  // namespace engine
