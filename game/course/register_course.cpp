#include "game/register.h"

#include "engine/core/component_registry.h"
#include "game/course/grid_platform_instantiator.h"
#include "game/course/grid_tile_tint.h"
#include "game/course/pipes_platform.h"
#include "game/course/wooden_rails.h"
#include "game/objects/gem.h"
#include "game/objects/gem_activator.h"
#include "game/objects/gem_particle.h"
#include "game/objects/gem_particle_manager.h"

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
}

}  // namespace game
