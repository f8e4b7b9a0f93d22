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
        input.handleEvent(event);
    }
    return quit;
}

}  // namespace engine
