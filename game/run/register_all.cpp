/*
 * Registers the engine layers, then the game's components folder by folder.
 */
#include "game/register.h"

#include "engine/layers/register_layers.h"

namespace game {

void registerAll() {
    static bool done = false;
    if (done) return;
    // Set before the work starts, so a later call returns without registering again.
    done = true;
    engine::registerLayers();
    registerCoreComponents();
    registerObjectComponents();
    registerCourseComponents();
    registerPlayerComponents();
    registerEffectComponents();
    registerInterfaceComponents();
    registerAudioComponents();
    registerServiceComponents();
    registerRunComponents();
}

}  // namespace game
