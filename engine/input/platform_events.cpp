/*
 * Carries SDL's event queue to Input. start() brings up SDL's services before the devices are
 * opened, pump() drains the queue on every call, and post() pushes changes into that same queue,
 * so they reach Input through pump() in order with the rest.
 */
#include "engine/input/platform_events.h"

#include <SDL.h>

#include "engine/input/input.h"

namespace engine {

void PlatformEvents::start(Input& input) {
    SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
    input.openDevices();
}

bool PlatformEvents::pump(Input& input) {
    bool quit = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) quit = true;
        // A quit event is handed over as well and does not end the loop.
        input.handleEvent(event);
    }
    return quit;
}

void PlatformEvents::post(AppEvent change) {
    SDL_Event event{};
    switch (change) {
        case AppEvent::EnteredBackground: event.type = SDL_APP_WILLENTERBACKGROUND; break;
        case AppEvent::EnteredForeground: event.type = SDL_APP_DIDENTERFOREGROUND; break;
        case AppEvent::FocusLost:
        case AppEvent::FocusGained:
            event.type = SDL_WINDOWEVENT;
            event.window.event = change == AppEvent::FocusLost ? SDL_WINDOWEVENT_FOCUS_LOST : SDL_WINDOWEVENT_FOCUS_GAINED;
            break;
        case AppEvent::GamepadLost: return;  // only a gamepad's own removal says which one
    }
    SDL_PushEvent(&event);
}

}  // namespace engine
