#pragma once
// FrameLoop: the platform calls the program once per frame. On the desktop that is a loop that,
// between frames, waits as the window's v-sync count or frame-rate cap asks; a frame itself never
// waits for time to pass, so the same frame function can be driven by a browser's animation frame.
#include <functional>

namespace engine {

class Window;

class FrameLoop {
public:
    // Runs one frame; false ends the loop.
    using Frame = std::function<bool()>;

    // Calls `frame` until it returns false or a quit signal arrives. `window` (may be null for a
    // headless run, which is never paced) is waited on between frames.
    static void run(Window* window, const Frame& frame);
};

}  // namespace engine
