/*
 * Ties five component classes to the names the engine's registry knows them by; RunStatistics gets
 * such a name back through ComponentRegistry::of when it labels a stretch of course.
 */
#include "game/register.h"

#include "engine/core/component_registry.h"
#include "game/core/content_manager.h"
#include "game/core/game_manager.h"
#include "game/core/scene_manager.h"
#include "game/course/game_platform.h"
#include "game/course/platform_manager.h"

namespace game {

void registerCoreComponents() {
    engine::ComponentRegistry::add<GameManager>("GameManager");
    engine::ComponentRegistry::add<SceneManager>("SceneManager");
    engine::ComponentRegistry::add<ContentManager>("ContentManager");
    engine::ComponentRegistry::add<GamePlatform>("GamePlatform");
    engine::ComponentRegistry::add<PlatformManager>("PlatformManager");
}

}  // namespace game
