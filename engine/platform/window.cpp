#include "engine/platform/window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

// Once a GL window has opened, SDL's video and the GL driver stay loaded until the process ends.
// SDL would unload the driver with the last window: reopening one would load it again, and the
// driver's never-freed allocations would show as leaks of an unloaded module.
void keepGlDriverForProcess() {
    static const bool kept = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
    (void)kept;
}

bool isDriverWithoutScreen(const char* driver) {
    return driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

bool hasDisplay() {
#ifdef __EMSCRIPTEN__
    return true;  // the page's canvas
#endif
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

}  // namespace

const char* const Window::kNoDisplay = "no display: set DISPLAY, or use --headless";

bool Window::hasCurrentGlContext() { return SDL_GL_GetCurrentContext() != nullptr; }

std::unique_ptr<Window> Window::create(const WindowOptions& asked, std::string* error) {
    WindowOptions options = asked;
#ifdef __EMSCRIPTEN__
    options.openGlEs = true;  // WebGL 2 is OpenGL ES 3.0
    options.offscreen = false;
#endif
    if (options.offscreen && !SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Without a display and no driver chosen on purpose, SDL's tries would only print noise.
    const char* chosenDriver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (!options.offscreen && !hasDisplay() && (chosenDriver == nullptr || *chosenDriver == '\0')) {
        if (error) *error = kNoDisplay;
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = hasDisplay() ? std::string("cannot start SDL video: ") + SDL_GetError() : kNoDisplay;
        return nullptr;
    }
    // Without a display SDL falls back to a driver that draws nowhere: a window asked for would
    // run unseen for ever. Only a driver chosen on purpose (SDL_VIDEODRIVER, offscreen) may.
    if (!options.offscreen && isDriverWithoutScreen(SDL_GetCurrentVideoDriver()) &&
        !isDriverWithoutScreen(SDL_GetHint(SDL_HINT_VIDEODRIVER))) {
        if (error) *error = kNoDisplay;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, options.openGlEs ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, options.openGlEs ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    int width = std::max(options.width, 1), height = std::max(options.height, 1);
    // A full-screen window starts at the screen's size: without a window manager to grow it, the
    // window (and the drawable GL renders into) would keep the windowed size while SDL reports
    // the screen's.
    if (SDL_DisplayMode desktop; options.fullscreen && SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
        width = desktop.w;
        height = desktop.h;
    }

    std::unique_ptr<Window> window(new Window());
    window->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window->window_) {
        if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    window->context_ = SDL_GL_CreateContext(window->window_);
    if (!window->context_) {
        if (error) *error = std::string(options.openGlEs ? "no OpenGL ES 3.0 context: " : "no OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;  // the destructor closes the window and SDL video
    }
    SDL_GL_MakeCurrent(window->window_, window->context_);
    keepGlDriverForProcess();
    const char* driver = SDL_GetCurrentVideoDriver();
    window->offscreen_ = driver && std::strcmp(driver, "offscreen") == 0;
    window->openGlEs_ = options.openGlEs;
    window->pacing_ = !window->offscreen_;
    window->targetFrameRate_ = options.targetFrameRate;
    window->setVsyncCount(options.vsyncCount);
    return window;
}

Window::~Window() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

float Window::displayDpi() const {
    float diagonal = 0.0f, horizontal = 0.0f, vertical = 0.0f;
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetDisplayDPI(display, &diagonal, &horizontal, &vertical) != 0) return 0.0f;
    return horizontal;
}

void Window::setVsyncCount(int count) {
    vsyncCount_ = std::clamp(count, 0, 4);
    // Drivers may refuse a swap interval above 1; then the wait is done by the clock instead.
    hardwareVsync_ = pacing_ && !offscreen_ && vsyncCount_ > 0 && SDL_GL_SetSwapInterval(vsyncCount_) == 0;
    if (!hardwareVsync_) SDL_GL_SetSwapInterval(0);
    schedule_.restart();
}

void Window::setPacing(bool on) {
    pacing_ = on;
    setVsyncCount(vsyncCount_);
}

void Window::setSize(glm::ivec2 size) {
    if (size.x > 0 && size.y > 0 && size != this->size()) SDL_SetWindowSize(window_, size.x, size.y);
}

void Window::setFullscreen(bool on) { SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0); }

bool Window::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

void Window::setTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

void Window::present() {
    waitForSlot();
    SDL_GL_SwapWindow(window_);
}

void Window::waitForSlot() {
#ifndef __EMSCRIPTEN__  // the browser's animation frames pace the page
    if (!pacing_ || hardwareVsync_) return;
    double framesPerSecond = 0.0;
    if (vsyncCount_ > 0) {
        SDL_DisplayMode mode;
        int display = SDL_GetWindowDisplayIndex(window_);
        int refresh = (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) ? mode.refresh_rate : 60;
        framesPerSecond = static_cast<double>(refresh) / vsyncCount_;
    } else if (targetFrameRate_ > 0) {
        framesPerSecond = targetFrameRate_;
    }
    if (framesPerSecond <= 0.0) return;
    const std::uint64_t frequency = SDL_GetPerformanceFrequency();
    const auto interval = static_cast<std::uint64_t>(static_cast<double>(frequency) / framesPerSecond);
    std::uint64_t now = SDL_GetPerformanceCounter();
    const std::uint64_t slot = schedule_.nextSlot(now, interval);
    // Each wait is bounded by one interval, so that a counter stepping back mid-wait cannot
    // freeze the window.
    while (now < slot && slot - now <= interval) {
        const auto ms = static_cast<Uint32>((slot - now) * 1000 / frequency);
        if (ms > 1) SDL_Delay(ms - 1);
        now = SDL_GetPerformanceCounter();
    }
#endif
}

}  // namespace engine
