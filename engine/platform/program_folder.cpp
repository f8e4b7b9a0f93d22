/*
 * Asks SDL for the executable's folder and copies it before freeing SDL's string.
 */
#include "engine/platform/program_folder.h"

#include <SDL.h>

namespace engine {

std::filesystem::path programFolder() {
    std::filesystem::path folder;
    if (char* base = SDL_GetBasePath()) {
        folder = base;
        SDL_free(base);
    }
    return folder;
}

}  // namespace engine
