/*
 * Enters the two core managers in the engine's component registry, each under its class name as
 * text.
 */
#include "engine/core/component_registry.h"
#include "game/core/content_manager.h"
#include "game/core/game_manager.h"
#include "game/register.h"

namespace game {

void registerCoreComponents() {
    engine::ComponentRegistry::add<GameManager>("GameManager");
    engine::ComponentRegistry::add<ContentManager>("ContentManager");
}

}  // namespace game
