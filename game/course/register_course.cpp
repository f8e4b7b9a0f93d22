/*
 * Enters the course components in the component registry, each class paired with a text name.
 */
#include "engine/core/component_registry.h"
#include "game/course/best_score_sign.h"
#include "game/course/conveyor_road.h"
#include "game/course/game_platform.h"
#include "game/course/grid_platform_instantiator.h"
#include "game/course/grid_tile_tint.h"
#include "game/course/mine_roads.h"
#include "game/course/pipes_platform.h"
#include "game/course/platform_manager.h"
#include "game/course/wooden_rails.h"
#include "game/register.h"

namespace game {

void registerCourseComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::add<PlatformManager>("PlatformManager");
    ComponentRegistry::add<GamePlatform>("GamePlatform");
    ComponentRegistry::add<PlatformInstantiator>("PlatformInstantiator");
    ComponentRegistry::add<GridTileTint>("GridTileTint");
    // The text name need not match the class name: this one and the three below start with a small
    // letter. PlatformManager passes a segment's registered type name to RunStatistics, so a
    // changed name also changes what is reported there.
    ComponentRegistry::add<PipesPlatform>("pipesPlatform");
    ComponentRegistry::add<WoodenRails>("woodenRails");
    ComponentRegistry::add<ConveyorRoad>("conveyorRoad");
    ComponentRegistry::add<MineRoads>("mineRoads");
    ComponentRegistry::add<BestScoreSign>("BestScoreSign");
}

}  // namespace game
