#pragma once
// The SDL window with its OpenGL 3.3 core context (also under SDL's offscreen driver, which gives
// a context with no display). It does not pump events (PlatformEvents does) and does not run
// the frames (FrameLoop does).
#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/platform/frame_schedule.h"

struct SDL_Window;

namespace engine {

struct WindowOptions {
    std::string title = "Tumbleway";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool resizable = true;
    // Ask SDL for its offscreen driver (no display). Only works before SDL's video starts.
    bool offscreen = false;
    // Keep the window hidden (tests that need a real driver but no visible window).
    bool hidden = false;
    int vsyncCount = 1;
    int targetFrameRate = 60;
    // An OpenGL ES 3.0 context instead of desktop GL 3.3 core (phones; also a check that the
    // shaders stay within GLSL ES 3.00).
    bool openGlEs = false;
};

class Window {
public:
    // The error of create() when a visible window is asked for and there is no display.
    static const char* const kNoDisplay;
    // Opens the window and makes its GL context current; nullptr with `error` when it cannot.
    static std::unique_ptr<Window> create(const WindowOptions& options, std::string* error = nullptr);
    // Whether this thread has a GL context current (GL objects may only be freed then).
    static bool hasCurrentGlContext();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Size in screen units and in pixels (they differ on high-density displays).
    glm::ivec2 size() const;
    glm::ivec2 drawableSize() const;
    bool offscreen() const { return offscreen_; }
    bool openGlEs() const { return openGlEs_; }
    // The horizontal pixel density of the display the window is on, or 0 when the driver cannot
    // tell (the offscreen driver never can).
    float displayDpi() const;

    // 0: no wait for the display; 1: every vertical blank; 2: every second one.
    void setVsyncCount(int count);
    int vsyncCount() const { return vsyncCount_; }
    // Frames per second to hold when v-sync is off (0 or less: as fast as possible).
    void setTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond; }
    int targetFrameRate() const { return targetFrameRate_; }
    // Whether frames are paced to keep the frame rate (off for offscreen runs by default). Off,
    // the display's vertical blank is not waited for either, whatever the v-sync count says.
    void setPacing(bool on);
    bool pacing() const { return pacing_; }

    // A new size in screen units (a browser canvas following its page).
    void setSize(glm::ivec2 size);
    void setFullscreen(bool on);
    bool fullscreen() const;
    void setTitle(const std::string& title);

    // Shows the finished frame when its time comes: with hardware v-sync the driver holds the
    // swap for the blank; paced without it, the swap waits for the frame's slot (the v-sync
    // count or the target frame rate), so that frames show at even intervals however long each
    // took to draw, as long as it was drawn in time.
    void present();

    SDL_Window* sdlWindow() const { return window_; }

private:
    Window() = default;
    void waitForSlot();
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool offscreen_ = false;
    bool openGlEs_ = false;
    bool pacing_ = true;
    bool hardwareVsync_ = false;
    int vsyncCount_ = 1;
    int targetFrameRate_ = 60;
    FrameSchedule schedule_;
};

}  // namespace engine
