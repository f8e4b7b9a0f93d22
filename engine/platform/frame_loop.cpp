#include "engine/platform/frame_loop.h"

#include "engine/platform/quit_signals.h"
#include "engine/platform/window.h"

namespace engine {

void FrameLoop::run(Window* window, const Frame& frame) {
    while (!QuitSignals::requested() && frame()) {
        if (window) window->waitForNextFrame();
    }
}

}  // namespace engine
