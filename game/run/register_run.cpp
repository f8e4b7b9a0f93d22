#include "engine/core/component_registry.h"
#include "game/register.h"
#include "game/run/scene_manager.h"

namespace game {

void registerRunComponents() { engine::ComponentRegistry::add<SceneManager>("SceneManager"); }

}  // namespace game
