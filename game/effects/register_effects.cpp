/*
 * Ties seven effect component types to string names in the engine's ComponentRegistry, in one
 * function.
 */
#include "engine/core/component_registry.h"
#include "game/effects/blur_effect.h"
#include "game/effects/procedural_terrain.h"
#include "game/effects/screen_snows.h"
#include "game/effects/screen_snows_instantiator.h"
#include "game/effects/shader_manager.h"
#include "game/effects/skin_burning.h"
#include "game/effects/skin_glass.h"
#include "game/register.h"

namespace game {

// The names are literals, separate from the types, so renaming a class leaves its registered name
// as it was. A new effect needs its own line here.
void registerEffectComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::add<BlurEffect>("BlurEffect");
    ComponentRegistry::add<SkinBurning>("SkinBurning");
    ComponentRegistry::add<SkinGlass>("SkinGlass");
    ComponentRegistry::add<ProceduralTerrain>("ProceduralTerrain");
    ComponentRegistry::add<ScreenSnows>("ScreenSnows");
    ComponentRegistry::add<ScreenSnowsInstantiator>("ScreenSnowsInstantiator");
    ComponentRegistry::add<ShaderManager>("ShaderManager");
}

}  // namespace game
