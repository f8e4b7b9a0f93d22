#pragma once
// A key going down for one frame and up before the next, fed to the engine's Input as the program
// feeds SDL's key events.
#include <SDL.h>

#include "engine/core/engine.h"
#include "engine/input/input.h"

namespace gametest {

inline void feedKey(engine::Input& input, int key, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.sym = key;
    input.handleEvent(event);
}

// One frame of `frameSeconds` in which `key` (an SDL key code) went down; it is up for the next.
inline void pressKey(engine::Engine& engine, int key, double frameSeconds = 1.0 / 60.0) {
    engine::Input& input = engine::Input::of(engine);
    input.beginFrame();
    feedKey(input, key, true);
    engine.runFrame(frameSeconds);
    input.beginFrame();
    feedKey(input, key, false);
}

}  // namespace gametest
