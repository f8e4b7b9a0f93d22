/*
 * Builds single SDL_Event values for mouse, touch, keyboard, gamepad and window input. Each helper
 * sets the type and then the union member that belongs to it. Nothing is pushed to SDL's queue:
 * the caller hands the result to Input itself, so no window or device is needed.
 */
#pragma once
// SDL events as the app's loop hands them to Input, for tests of the input layer and of what
// the game does with keys, sticks and window changes.
#include <SDL.h>

namespace engine::sdl_events {

inline SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}
inline SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}
// x and y are fractions of the window from 0 to 1, unlike the pixels of the mouse helpers.
inline SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
inline SDL_Event key(Uint32 type, SDL_Keycode code, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}
inline SDL_Event padButton(Uint32 type, SDL_GameControllerButton button) {
    SDL_Event e{};
    e.type = type;
    // The same pad id as in padAxis, so buttons and sticks come from one controller.
    e.cbutton.which = 3;
    e.cbutton.button = static_cast<Uint8>(button);
    return e;
}
inline SDL_Event padAxis(SDL_GameControllerAxis axis, float value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = 3;
    e.caxis.axis = static_cast<Uint8>(axis);
    // Expects -1 to 1: 0.1 becomes 3276 after truncation, and larger values would not fit a
    // Sint16.
    e.caxis.value = static_cast<Sint16>(value * 32767.0f);
    return e;
}
inline SDL_Event window(SDL_WindowEventID id, int w = 0, int h = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    e.window.data1 = w;
    e.window.data2 = h;
    return e;
}

}  // namespace engine::sdl_events
