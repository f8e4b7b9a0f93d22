#include "game/register.h"

#include "engine/core/component_registry.h"
#include "game/course/conveyor_road.h"
#include "game/course/grid_platform_instantiator.h"
#include "game/course/grid_tile_tint.h"
#include "game/course/pipes_platform.h"
#include "game/course/wooden_rails.h"
#include "game/course/mine_roads.h"
#include "game/objects/column.h"
#include "game/objects/conveyor.h"
#include "game/objects/conveyor_grip.h"
#include "game/objects/explosion.h"
#include "game/objects/gem.h"
#include "game/objects/gem_activator.h"
#include "game/objects/gem_particle.h"
#include "game/objects/gem_particle_manager.h"
#include "game/objects/metall_wheel.h"
#include "game/objects/mine.h"
#include "game/objects/mine_trigger.h"
#include "game/objects/sand_clock_box.h"
#include "game/objects/swing.h"

namespace game {

void registerCourseComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::add<PlatformInstantiator>("PlatformInstantiator");
    ComponentRegistry::add<GridTileTint>("GridTileTint");
    ComponentRegistry::add<pipesPlatform>("pipesPlatform");
    ComponentRegistry::add<woodenRails>("woodenRails");
    ComponentRegistry::add<Gem>("Gem");
    ComponentRegistry::add<GemActivator>("GemActivator");
    ComponentRegistry::add<GemParticleManager>("GemParticleManager");
    ComponentRegistry::add<GemParticle>("GemParticle");
    ComponentRegistry::add<Column>("Column");
    ComponentRegistry::add<Conveyor>("Conveyor");
    ComponentRegistry::add<ConveyorGrip>("ConveyorGrip");
    ComponentRegistry::add<MetallWheel>("MetallWheel");
    ComponentRegistry::add<SandClockBox>("SandClockBox");
    ComponentRegistry::add<Swing>("Swing");
    ComponentRegistry::add<conveyorRoad>("conveyorRoad");
    ComponentRegistry::add<Mine>("Mine");
    ComponentRegistry::add<MineTrigger>("MineTrigger");
    ComponentRegistry::add<explosion>("explosion");
    ComponentRegistry::add<mineRoads>("mineRoads");
}

}  // namespace game
