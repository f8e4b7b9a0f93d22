#ifdef __EMSCRIPTEN__
#include "engine/platform/browser_frame_loop.h"

#include <cstdio>
#include <exception>
#include <utility>

#include <emscripten.h>

namespace engine {

namespace {

// The page counts the frames shown (web/page.js): its loading panel and tests wait for them.
EM_JS(void, tellPageFrameShown, (), {
    if (typeof tumblewayPage === 'object') tumblewayPage.framesShown += 1;
});

std::function<bool()>& currentFrame() {
    static std::function<bool()> frame;
    return frame;
}

std::function<void()>& endHandler() {
    static std::function<void()> handler;
    return handler;
}

// The page shows that the game has closed, with a way to start it again (web/page.js).
EM_JS(void, tellPageProgramEnded, (), {
    if (typeof tumblewayPage === 'object') tumblewayPage.programEnded();
});

void runOneFrame() {
    bool goOn = false;
    try {
        goOn = currentFrame()();
    } catch (const std::exception& error) {
        // Nothing above this catches: say what stopped the game instead of a bare abort.
        std::fprintf(stderr, "tumbleway: %s\n", error.what());
    }
    tellPageFrameShown();
    if (!goOn) {
        emscripten_cancel_main_loop();
        currentFrame() = nullptr;
        if (endHandler()) endHandler()();
        tellPageProgramEnded();
    }
}

} // namespace

void BrowserFrameLoop::onEnd(std::function<void()> handler) { endHandler() = std::move(handler); }

void BrowserFrameLoop::run(std::function<bool()> frame) {
    currentFrame() = std::move(frame);
    // 0 frames per second: follow requestAnimationFrame; true: unwind main() now.
    emscripten_set_main_loop(runOneFrame, 0, true);
    __builtin_unreachable();
}

} // namespace engine
#endif
