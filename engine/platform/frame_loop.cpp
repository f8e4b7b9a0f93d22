#include "engine/platform/frame_loop.h"

#include "engine/platform/browser_frame_loop.h"
#include "engine/platform/quit_signals.h"

namespace engine {

void FrameLoop::run(const Frame& frame) {
#ifdef __EMSCRIPTEN__
    // The browser paces the frames (requestAnimationFrame) and the program never returns.
    BrowserFrameLoop::run(frame);
#else
    while (!QuitSignals::requested() && frame()) {
    }
#endif
}

}  // namespace engine
