#pragma once
// FrameLoop: the platform calls the program once per frame. On the desktop that is a loop, the
// frames paced by the window's present (v-sync count or frame-rate cap); in a browser, its
// animation frames, so the same frame function serves both.
#include <functional>

namespace engine {

class FrameLoop {
public:
    // Runs one frame; false ends the loop.
    using Frame = std::function<bool()>;

    // Calls `frame` until it returns false or a quit signal arrives.
    static void run(const Frame& frame);
};

}  // namespace engine
