/*
 * Adds the run's conductor to the component registry, and runs the whole registration with that
 * step last.
 */
#include "engine/core/component_registry.h"
#include "engine/layers/register_layers.h"
#include "game/register.h"
#include "game/run/scene_manager.h"

namespace game {

// Content names the component by this string, so changing it breaks scenes that use it.
void registerRunComponents() { engine::ComponentRegistry::add<SceneManager>("SceneManager"); }

void registerAll() {
    static bool done = false;
    if (done) return;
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
