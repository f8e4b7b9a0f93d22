/*
 * Turns SDL events into input state that the game can read at any point of a frame. handleEvent()
 * sends each event to a handler, which updates what is held and records what happened. Held keys,
 * sticks and touches last until their release or until the game loses focus, while presses, wheel
 * movement and app events last until beginFrame(), which therefore has to run before the frame's
 * events are handled. The readers then merge keys, pads and sensor into one steering value, one
 * tilt and a set of actions. captureFrame() and playFrame() copy this state out to a record and
 * back in.
 */
#include "engine/input/input.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/engine.h"

namespace engine {

// One pad, under the instance id SDL gives it while it is connected. The struct does not close its
// controller itself, so code that drops a pad has to close it first, as the removal event and the
// destructor of Input do.
struct Input::Gamepad {
    SDL_JoystickID instance = -1;
    SDL_GameController* controller = nullptr;  // null for pads known only from events (tests)
    glm::vec2 stick{0.0f};                     // raw left stick, x right, y up
    std::unordered_set<int> buttonsHeld;
};

namespace {

// The keys and the gamepad buttons behind each action (-1: no second button).
struct Binding {
    bool (*isKey)(int keyCode);
    int button;
    // SDL's button events carry an unsigned byte, so -1 matches no button they put in the held or
    // pressed sets, and the lookups need no special case for it.
    int otherButton = -1;
};
bool isBackKey(int key) { return key == SDLK_ESCAPE || key == SDLK_AC_BACK; }
// Actions share inputs: Space is both Jump and Submit, Escape both Pause and Back, and button A
// both Jump and Submit. One press therefore counts for each of them until takePress() removes it.
Binding bindingFor(InputAction action) {
    switch (action) {
        case InputAction::Jump: return {[](int key) { return key == SDLK_SPACE; }, SDL_CONTROLLER_BUTTON_A};
        case InputAction::Pause: return {isBackKey, SDL_CONTROLLER_BUTTON_START};
        case InputAction::Back: return {isBackKey, SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_BACK};
        case InputAction::Submit:
            return {[](int key) { return key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_SPACE; },
                    SDL_CONTROLLER_BUTTON_A};
        case InputAction::NavigateUp: return {[](int key) { return key == SDLK_UP; }, SDL_CONTROLLER_BUTTON_DPAD_UP};
        case InputAction::NavigateDown: return {[](int key) { return key == SDLK_DOWN; }, SDL_CONTROLLER_BUTTON_DPAD_DOWN};
        case InputAction::NavigateLeft: return {[](int key) { return key == SDLK_LEFT; }, SDL_CONTROLLER_BUTTON_DPAD_LEFT};
        case InputAction::NavigateRight:
            return {[](int key) { return key == SDLK_RIGHT; }, SDL_CONTROLLER_BUTTON_DPAD_RIGHT};
    }
    return {isBackKey, SDL_CONTROLLER_BUTTON_START};
}

// The raw range is lopsided: 32767 gives exactly 1, but -32768 would give slightly less than -1
// and is clamped.
float axisValue(Sint16 raw) { return std::max(static_cast<float>(raw) / 32767.0f, -1.0f); }

ScreenOrientation screenOrientation() {
    // Without the video subsystem there is no display to ask, so landscape is assumed, as it is
    // for an unknown orientation.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return ScreenOrientation::Landscape;
    switch (SDL_GetDisplayOrientation(0)) {
        case SDL_ORIENTATION_PORTRAIT: return ScreenOrientation::Portrait;
        case SDL_ORIENTATION_PORTRAIT_FLIPPED: return ScreenOrientation::PortraitFlipped;
        case SDL_ORIENTATION_LANDSCAPE_FLIPPED: return ScreenOrientation::LandscapeFlipped;
        default: return ScreenOrientation::Landscape;
    }
}

}  // namespace

Input::Input() = default;

Input& Input::of(Engine& engine) {
    // Registers an instance only when the engine has none, so callers may ask in any order.
    if (Input* existing = engine.service<Input>()) return *existing;
    return engine.setService<Input>(std::make_shared<Input>());
}

Input::~Input() {
    for (auto& pad : gamepads_)
        if (pad->controller) SDL_GameControllerClose(pad->controller);
    if (sensor_) SDL_SensorClose(static_cast<SDL_Sensor*>(sensor_));
}

void Input::beginFrame() {
    touches_.beginFrame();
    // Only the records of the past frame go. What is held stays, since SDL sends no new event for
    // a key or button that simply remains down.
    keysPressed_.clear();
    buttonsPressed_.clear();
    wheel_ = glm::vec2(0.0f);
    appEvents_.clear();
}

// Skips subsystems that SDL has not started, so it has to run after their initialisation to have
// an effect. Calling it again is harmless: an open sensor is kept and openGamepad() passes over
// pads it already has.
void Input::openDevices() {
    if (SDL_WasInit(SDL_INIT_SENSOR) && !sensor_) {
        for (int i = 0; i < SDL_NumSensors(); ++i) {
            if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
            // An accelerometer that fails to open is passed over and the next one is tried.
            if (SDL_Sensor* sensor = SDL_SensorOpen(i)) {
                sensor_ = sensor;
                // Sensor events name the instance id, not the index used to open the device.
                sensorId_ = SDL_SensorGetInstanceID(sensor);
                break;
            }
        }
    }
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER))
        for (int i = 0; i < SDL_NumJoysticks(); ++i) openGamepad(i);
}

void Input::openGamepad(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // A pad can be met twice, by the loop in openDevices() and by its own device-added event; a
    // second entry would need its own close and would double its input.
    for (const auto& pad : gamepads_)
        if (pad->instance == instance && pad->controller) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) return;
    auto pad = std::make_unique<Gamepad>();
    pad->instance = instance;
    pad->controller = controller;
    // A pad's own motion sensor is never the tilt: the player steers a pad with its stick.
    gamepads_.push_back(std::move(pad));
}

// SDL counts y down from the top, the game up from the bottom: in a window 720 high, y = 100
// becomes 620.
glm::vec2 Input::toScreen(float x, float y) const { return {x, static_cast<float>(screenSize_.y) - y}; }

void Input::handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION: handleMouse(event); break;
        case SDL_MOUSEWHEEL:
            if (event.wheel.which != SDL_TOUCH_MOUSEID) {
                // A flipped wheel reports reversed amounts; the sign puts them back, so that one
                // direction means the same on every system.
                const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                // Added up, because several wheel events can arrive in one frame.
                wheel_ += flip * glm::vec2(static_cast<float>(event.wheel.x), static_cast<float>(event.wheel.y));
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: handleFinger(event); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: handleKey(event); break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERAXISMOTION:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: handleGamepad(event); break;
        case SDL_SENSORUPDATE:
            if (event.sensor.which == sensorId_) {
                const float* data = event.sensor.data;
                // The orientation is asked for with each reading, so the tilt follows a device
                // that is turned during play.
                sensorTilt_ = tiltFromSensor({data[0], data[1], data[2]}, screenOrientation());
            }
            break;
        case SDL_WINDOWEVENT: handleWindow(event); break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            // SDL announces each change twice, as about to happen and as done. The first one flips
            // inBackground_ inside report(), so the second adds no event.
            if (!inBackground_) report(AppEvent::EnteredBackground);
            break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            if (inBackground_) report(AppEvent::EnteredForeground);
            break;
        default: break;
    }
}

void Input::handleMouse(const SDL_Event& event) {
    // Touches also arrive as mouse events on some systems; they are taken as fingers instead.
    if (event.type == SDL_MOUSEMOTION) {
        if (event.motion.which == SDL_TOUCH_MOUSEID) return;
        // Followed even with no button down; only a held left button also moves a touch.
        mousePosition_ = toScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
        if (!mouseFinger_) return;
        touches_.move(*mouseFinger_, toScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
        return;
    }
    if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
    const glm::vec2 at = toScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
    mousePosition_ = at;
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        // A second press without a release is ignored, as it would overwrite the id of the touch
        // in progress and leave that touch with nothing to lift it.
        if (mouseFinger_) return;
        mouseFinger_ = touches_.down(at, true);
    } else if (mouseFinger_) {
        // Moved before it is lifted, so that the touch ends where the button was released and not
        // at the last motion event.
        touches_.move(*mouseFinger_, at);
        touches_.up(*mouseFinger_);
        mouseFinger_.reset();
    }
}

void Input::handleFinger(const SDL_Event& event) {
    // With SDL's mouse-to-touch hint the mouse comes back as a finger: it is already one.
    if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
    // Finger ids are only distinct within one touch device, so the device id is part of the key.
    const std::pair<long long, long long> key{event.tfinger.touchId, event.tfinger.fingerId};
    // SDL gives finger positions as fractions of the window with y down: (0.25, 0.25) in a 1280 by
    // 720 window becomes (320, 540).
    const glm::vec2 at{event.tfinger.x * static_cast<float>(screenSize_.x),
                       (1.0f - event.tfinger.y) * static_cast<float>(screenSize_.y)};
    const auto found = fingerIds_.find(key);
    if (event.type == SDL_FINGERDOWN) {
        if (found == fingerIds_.end()) fingerIds_[key] = touches_.down(at);
        return;
    }
    // Reached when releaseEverything() has emptied the map under a finger still on the glass: its
    // later moves and its release are dropped, and it counts again only after a new touch.
    if (found == fingerIds_.end()) return;
    touches_.move(found->second, at);
    if (event.type == SDL_FINGERUP) {
        touches_.up(found->second);
        fingerIds_.erase(found);
    }
}

void Input::handleKey(const SDL_Event& event) {
    if (event.type == SDL_KEYDOWN && event.key.repeat) return;  // held keys repeat; a press is the first one only
    injectKey(event.key.keysym.sym, event.type == SDL_KEYDOWN);
}

// A release clears only the held entry. A key tapped and let go between two frames is thus no
// longer held but still counts as pressed for that frame.
void Input::injectKey(int keyCode, bool down) {
    if (!down) {
        keysHeld_.erase(keyCode);
        return;
    }
    keysHeld_.insert(keyCode);
    keysPressed_.insert(keyCode);
}

// Takes SDL's own key names; an unknown name gives 0.
int Input::keyCodeFromName(const std::string& name) {
    const SDL_Keycode code = SDL_GetKeyFromName(name.c_str());
    return code == SDLK_UNKNOWN ? 0 : static_cast<int>(code);
}

void Input::handleGamepad(const SDL_Event& event) {
    if (event.type == SDL_CONTROLLERDEVICEADDED) {
        // In this event `which` is a device index, while in the removal, axis and button events
        // below it is the instance id.
        openGamepad(event.cdevice.which);
        return;
    }
    const SDL_JoystickID instance =
        event.type == SDL_CONTROLLERAXISMOTION ? event.caxis.which
        : event.type == SDL_CONTROLLERDEVICEREMOVED ? event.cdevice.which
                                                    : event.cbutton.which;
    auto found = std::find_if(gamepads_.begin(), gamepads_.end(),
                              [instance](const auto& pad) { return pad->instance == instance; });
    if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
        // A pad that was never recorded leaves without a GamepadLost report.
        if (found == gamepads_.end()) return;
        if ((*found)->controller) SDL_GameControllerClose((*found)->controller);
        gamepads_.erase(found);
        report(AppEvent::GamepadLost);
        return;
    }
    if (found == gamepads_.end()) {
        gamepads_.push_back(std::make_unique<Gamepad>());
        gamepads_.back()->instance = instance;
        // Looked up again because the push_back may have moved the vector's storage.
        found = std::prev(gamepads_.end());
    }
    Gamepad& pad = **found;
    if (event.type == SDL_CONTROLLERAXISMOTION) {
        if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) pad.stick.x = axisValue(event.caxis.value);
        // SDL's stick y grows downwards, so it is negated to make up positive.
        if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) pad.stick.y = -axisValue(event.caxis.value);
    } else if (event.type == SDL_CONTROLLERBUTTONDOWN) {
        // Held buttons are kept per pad, so that releasing A on one pad does not release it on
        // another; presses go into one common set.
        pad.buttonsHeld.insert(event.cbutton.button);
        buttonsPressed_.insert(event.cbutton.button);
    } else {
        pad.buttonsHeld.erase(event.cbutton.button);
    }
}

void Input::handleWindow(const SDL_Event& event) {
    switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: screenSize_ = {event.window.data1, event.window.data2}; break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (hasFocus_) report(AppEvent::FocusLost);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (!hasFocus_) report(AppEvent::FocusGained);
            break;
        default: break;
    }
}

// Queues the event and updates the flag that the handlers test before they report, which is what
// keeps repeated focus and background events from being queued twice.
void Input::report(AppEvent event) {
    appEvents_.push_back(event);
    switch (event) {
        case AppEvent::FocusLost: hasFocus_ = false; break;
        case AppEvent::FocusGained: hasFocus_ = true; break;
        case AppEvent::EnteredBackground: inBackground_ = true; break;
        case AppEvent::EnteredForeground: inBackground_ = false; break;
        case AppEvent::GamepadLost: break;
    }
    // Releases that happen while the game is away never arrive: nothing may stay held.
    if (event == AppEvent::FocusLost || event == AppEvent::EnteredBackground) releaseEverything();
}

// The mouse finger and the finger map go together with the touches, since the ids in them name
// touches that are now cancelled. Presses already recorded stay readable until beginFrame(). A
// stick reads as centred until its next axis event.
void Input::releaseEverything() {
    touches_.cancelAll();
    mouseFinger_.reset();
    fingerIds_.clear();
    keysHeld_.clear();
    for (auto& pad : gamepads_) {
        pad->buttonsHeld.clear();
        pad->stick = glm::vec2(0.0f);
    }
}

glm::vec2 Input::gamepadStick() const {
    // Pads are not added together: the first one whose stick is outside the dead zone decides.
    for (const auto& pad : gamepads_) {
        const glm::vec2 stick = applyDeadZone(pad->stick);
        if (stick != glm::vec2(0.0f)) return stick;
    }
    return glm::vec2(0.0f);
}

glm::vec2 Input::keyStick() const {
    auto held = [this](int a, int b) { return keyHeld(a) || keyHeld(b); };
    // Opposite keys cancel each other out, so holding left and right gives 0.
    const float x = (held(SDLK_RIGHT, SDLK_d) ? 1.0f : 0.0f) - (held(SDLK_LEFT, SDLK_a) ? 1.0f : 0.0f);
    const float y = (held(SDLK_UP, SDLK_w) ? 1.0f : 0.0f) - (held(SDLK_DOWN, SDLK_s) ? 1.0f : 0.0f);
    return {x, y};
}

glm::vec2 Input::steeringStick() const {
    // A deflected stick is what the player steers with: keys never override it.
    glm::vec2 stick = gamepadStick();
    if (stick == glm::vec2(0.0f)) stick = keyStick();
    const float length = glm::length(stick);
    // Only vectors longer than 1 are shortened: right and up keys give (1, 1), which becomes about
    // (0.71, 0.71), while a half-pushed stick keeps its smaller length.
    return length > 1.0f ? stick / length : stick;
}

glm::vec3 Input::acceleration() const {
    // An injected tilt comes before everything else; playFrame() sets it for each replayed frame.
    if (injectedTilt_) return *injectedTilt_;
    // Keys and sticks stand in for the tilt; a sensor never overrides them.
    if (const glm::vec2 stick = steeringStick(); stick != glm::vec2(0.0f)) return tiltFromStick(stick);
    return sensor_ ? sensorTilt_ : kRestingTilt;
}

bool Input::actionHeld(InputAction action) const {
    const Binding binding = bindingFor(action);
    if (std::any_of(keysHeld_.begin(), keysHeld_.end(), binding.isKey)) return true;
    return std::any_of(gamepads_.begin(), gamepads_.end(), [&](const auto& pad) {
        return pad->buttonsHeld.count(binding.button) != 0 || pad->buttonsHeld.count(binding.otherButton) != 0;
    });
}

bool Input::actionPressed(InputAction action) const {
    const Binding binding = bindingFor(action);
    return std::any_of(keysPressed_.begin(), keysPressed_.end(), binding.isKey) ||
           buttonsPressed_.count(binding.button) != 0 || buttonsPressed_.count(binding.otherButton) != 0;
}

// Makes later calls of actionPressed() in this frame miss the press, while actionHeld() is
// unaffected. Shared inputs go with it: taking Back removes an Escape press, so Pause no longer
// sees it either, but a press of the pad's Start button stays.
void Input::takePress(InputAction action) {
    const Binding binding = bindingFor(action);
    std::erase_if(keysPressed_, binding.isKey);
    buttonsPressed_.erase(binding.button);
    buttonsPressed_.erase(binding.otherButton);
}

void Input::captureFrame(InputFrame& frame) const {
    // Sorted so that the record depends only on which codes are in the set, not on the order the
    // set happens to store them in.
    auto sorted = [](const auto& codes, std::vector<int>& into) {
        into.clear();
        into.insert(into.end(), codes.begin(), codes.end());
        std::sort(into.begin(), into.end());
    };
    frame.screenSize = screenSize_;
    frame.touches.assign(touches().begin(), touches().end());
    sorted(keysHeld_, frame.keysHeld);
    sorted(keysPressed_, frame.keysPressed);
    frame.padStick = glm::vec2(0.0f);
    for (const auto& pad : gamepads_)
        if (applyDeadZone(pad->stick) != glm::vec2(0.0f)) {
            // Picks the same pad as gamepadStick(), but stores the raw value, because the dead
            // zone is applied again when the frame is played back.
            frame.padStick = pad->stick;
            break;
        }
    frame.buttonsHeld.clear();
    for (const auto& pad : gamepads_) frame.buttonsHeld.insert(frame.buttonsHeld.end(), pad->buttonsHeld.begin(), pad->buttonsHeld.end());
    std::sort(frame.buttonsHeld.begin(), frame.buttonsHeld.end());
    // Two pads holding the same button leave it in the list twice. The sort has to come first,
    // since unique only drops equal neighbours.
    frame.buttonsHeld.erase(std::unique(frame.buttonsHeld.begin(), frame.buttonsHeld.end()), frame.buttonsHeld.end());
    sorted(buttonsPressed_, frame.buttonsPressed);
    frame.tilt = acceleration();
    frame.wheel = wheel_;
    frame.mousePosition = mousePosition_;
    frame.appEvents.assign(appEvents_.begin(), appEvents_.end());
    frame.hasFocus = hasFocus_;
    frame.inBackground = inBackground_;
}

void Input::playFrame(const InputFrame& frame) {
    screenSize_ = frame.screenSize;
    touches_.restore(frame.touches);
    keysHeld_.clear();
    keysHeld_.insert(frame.keysHeld.begin(), frame.keysHeld.end());
    keysPressed_.clear();
    keysPressed_.insert(frame.keysPressed.begin(), frame.keysPressed.end());
    // The first pad stands for all of them (the machine replaying may have none); others rest.
    if (gamepads_.empty()) gamepads_.push_back(std::make_unique<Gamepad>());
    for (auto& pad : gamepads_) {
        pad->stick = glm::vec2(0.0f);
        pad->buttonsHeld.clear();
    }
    gamepads_[0]->stick = frame.padStick;
    // The buttons of all recorded pads end up on this one, which gives the same answers because
    // actionHeld() accepts a button from any pad.
    gamepads_[0]->buttonsHeld.insert(frame.buttonsHeld.begin(), frame.buttonsHeld.end());
    buttonsPressed_.clear();
    buttonsPressed_.insert(frame.buttonsPressed.begin(), frame.buttonsPressed.end());
    // The record holds the finished result of acceleration(), so injecting it keeps sticks, keys
    // or a local sensor from changing the replayed tilt.
    injectedTilt_ = frame.tilt;
    wheel_ = frame.wheel;
    mousePosition_ = frame.mousePosition;
    // Written directly and not through report(), which would release the keys and touches just
    // restored whenever the frame contains a loss of focus.
    appEvents_.assign(frame.appEvents.begin(), frame.appEvents.end());
    hasFocus_ = frame.hasFocus;
    inBackground_ = frame.inBackground;
}

}  // namespace engine
