/*
 * Enters the ad and social behaviours in the engine's component registry, each under a string that
 * is given separately from its C++ type.
 */
#include "engine/core/component_registry.h"
#include "game/register.h"
#include "game/services/game_ad_manager.h"
#include "game/services/menu_ad_manager.h"
#include "game/services/social_manager.h"

namespace game {

void registerServiceComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::add<GameAdManager>("GameAdManager");
    ComponentRegistry::add<MenuAdManager>("MenuAdManager");
    ComponentRegistry::add<SocialManager>("SocialManager");
}

}  // namespace game
