#pragma once
// Input: what the player does this frame: touches (the desktop mouse is one finger), the tilt
// reading, keys and gamepad buttons, and the application losing focus or going to the
// background. The frame loop calls beginFrame() and then handleEvent() for each SDL event;
// tests can feed synthetic SDL events or inject touches and tilt directly.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/input/input_frame.h"
#include "engine/input/tilt.h"
#include "engine/input/touch.h"
#include "engine/input/touch_tracker.h"

union SDL_Event;

namespace engine {

class Engine;

// What the game asks for, whatever key or button gives it.
enum class InputAction {
    Jump,   // Space, gamepad A
    Pause,  // Escape, Android back, gamepad Start
    // Menus: back one screen, activate the focused control, move the focus.
    Back,           // Escape, Android back, gamepad B or Back
    Submit,         // Enter, Space, gamepad A
    NavigateUp,     // arrow up, d-pad up
    NavigateDown,   // arrow down, d-pad down
    NavigateLeft,   // arrow left, d-pad left
    NavigateRight,  // arrow right, d-pad right
};

// Changes of the application's state, in the order they happened during the frame.
// GamepadLost: a gamepad in use was unplugged (its stick and buttons are let go).
enum class AppEvent { FocusLost, FocusGained, EnteredBackground, EnteredForeground, GamepadLost };

class Input {
public:
    Input();
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // The engine's Input service; an engine that was given none gets one (no events: no input).
    // The frame loop calls beginFrame() and handleEvent() on it before Engine::runFrame().
    static Input& of(Engine& engine);

    // Starts a frame: phases advance, this frame's presses and app events are cleared.
    void beginFrame();
    // Takes one SDL event (mouse, touch, keys, gamepads, sensors, window and app events).
    void handleEvent(const SDL_Event& event);

    // Opens the first accelerometer and any connected gamepads (needs SDL's sensor and game
    // controller subsystems started; does nothing for the ones that are not).
    void openDevices();

    // Screen size in pixels, for touch positions (SDL's y runs down, ours up).
    void setScreenSize(glm::ivec2 size) { screenSize_ = size; }
    glm::ivec2 screenSize() const { return screenSize_; }

    // This frame's touches, in the order the fingers went down (the mouse among them).
    const std::vector<Touch>& touches() const { return touches_.touches(); }
    int touchCount() const { return static_cast<int>(touches_.touches().size()); }
    // The touch of a finger this frame, or nullptr.
    const Touch* touch(int fingerId) const { return touches_.find(fingerId); }

    // The tilt reading: a test's injected value, else a deflected gamepad stick, else the keys,
    // else the device's accelerometer, else the resting attitude.
    glm::vec3 acceleration() const;
    // The first gamepad's left stick after the dead zone.
    glm::vec2 gamepadStick() const;
    // Arrow keys and WASD as a stick (each axis -1, 0 or 1).
    glm::vec2 keyStick() const;
    // What a desktop player steers with: a deflected gamepad stick, else the keys; at most 1 long.
    glm::vec2 steeringStick() const;
    bool hasAccelerometer() const { return sensor_ != nullptr; }
    // The mouse wheel's turn during this frame (x right, y away from the player) and where the
    // mouse pointer last was, in screen pixels with y up (whether pressed or not).
    glm::vec2 wheelDelta() const { return wheel_; }
    glm::vec2 mousePosition() const { return mousePosition_; }
    // For tests and tools: a turn of the wheel with the pointer at `position`.
    void injectWheel(glm::vec2 delta, glm::vec2 position) {
        wheel_ += delta;
        mousePosition_ = position;
    }

    bool actionHeld(InputAction action) const;
    // Went down during this frame.
    bool actionPressed(InputAction action) const;
    // Takes this frame's presses of an action away from whatever reads them later in the frame
    // (a screen laid over the game that answers the action itself).
    void takePress(InputAction action);
    // Key codes (SDL's SDLK_* values): held now / went down during this frame.
    bool keyHeld(int keyCode) const { return keysHeld_.count(keyCode) != 0; }
    bool keyPressed(int keyCode) const { return keysPressed_.count(keyCode) != 0; }
    // The code of a key by its name ("Escape", "F12", "Space"); 0 for a name no key has.
    static int keyCodeFromName(const std::string& name);

    // Focus and background changes of this frame; losing either also lets go of every finger,
    // key and button (their releases would never arrive).
    const std::vector<AppEvent>& appEvents() const { return appEvents_; }
    bool hasFocus() const { return hasFocus_; }
    bool inBackground() const { return inBackground_; }

    // For tests and tools: fingers and tilt without SDL. Positions as in Touch.
    int injectTouchDown(glm::vec2 position) { return touches_.down(position); }
    void injectTouchMove(int fingerId, glm::vec2 position) { touches_.move(fingerId, position); }
    void injectTouchUp(int fingerId) { touches_.up(fingerId); }
    // A fixed reading that wins over every other source; nothing gives the sources back.
    void injectAcceleration(std::optional<glm::vec3> reading) { injectedTilt_ = reading; }
    // A key going down (a press, as a player's first one) or up.
    void injectKey(int keyCode, bool down);

    // What this frame's answers are, into `frame` (reusing its room: no allocation once reserved).
    void captureFrame(InputFrame& frame) const;
    // Makes this frame answer as the captured one did, whatever the devices say; for replays,
    // which feed no events.
    void playFrame(const InputFrame& frame);

private:
    struct Gamepad;
    glm::vec2 toScreen(float x, float y) const;
    void handleMouse(const SDL_Event& event);
    void handleFinger(const SDL_Event& event);
    void handleKey(const SDL_Event& event);
    void handleGamepad(const SDL_Event& event);
    void handleWindow(const SDL_Event& event);
    void report(AppEvent event);
    void openGamepad(int deviceIndex);
    void releaseEverything();

    glm::ivec2 screenSize_{1280, 720};
    TouchTracker touches_;
    std::optional<int> mouseFinger_;
    glm::vec2 wheel_{0.0f};
    glm::vec2 mousePosition_{-1.0f};
    std::map<std::pair<long long, long long>, int> fingerIds_;  // SDL touch device and finger -> id

    std::unordered_set<int> keysHeld_, keysPressed_;
    std::vector<std::unique_ptr<Gamepad>> gamepads_;
    std::unordered_set<int> buttonsPressed_;  // SDL_GameControllerButton values, this frame

    void* sensor_ = nullptr;  // SDL_Sensor*
    int sensorId_ = -1;
    glm::vec3 sensorTilt_ = kRestingTilt;
    std::optional<glm::vec3> injectedTilt_;

    std::vector<AppEvent> appEvents_;
    bool hasFocus_ = true;
    bool inBackground_ = false;
};

}  // namespace engine
