/*
 * Ties this folder's behaviours to the engine's component registry, pairing each class with a
 * string name. The one function does nothing but make these calls: it creates no component and
 * reads no state, so it has to run before any of these names is looked up. The class is the
 * template argument and the name a separate literal, so renaming a class leaves its registered
 * name as it was.
 */
#include "engine/core/component_registry.h"
#include "game/objects/basic_instantiator.h"
#include "game/objects/bird.h"
#include "game/objects/bird_controller.h"
#include "game/objects/column.h"
#include "game/objects/conveyor.h"
#include "game/objects/conveyor_grip.h"
#include "game/objects/copy_location.h"
#include "game/objects/explosion.h"
#include "game/objects/gem.h"
#include "game/objects/gem_activator.h"
#include "game/objects/gem_particle.h"
#include "game/objects/gem_particle_manager.h"
#include "game/objects/lock_rotation.h"
#include "game/objects/look_at_camera.h"
#include "game/objects/metal_wheel.h"
#include "game/objects/mine.h"
#include "game/objects/mine_trigger.h"
#include "game/objects/random_color.h"
#include "game/objects/rotation_force.h"
#include "game/objects/rotation_script.h"
#include "game/objects/rotation_simple.h"
#include "game/objects/sand_clock_box.h"
#include "game/objects/swing.h"
#include "game/objects/thunder.h"
#include "game/objects/wind.h"
#include "game/register.h"

namespace game {

// A further behaviour needs both its header among the includes and a line here; the groups only
// help reading, as no call uses the result of another.
void registerObjectComponents() {
    using engine::ComponentRegistry;
    // Gems.
    ComponentRegistry::add<Gem>("Gem");
    ComponentRegistry::add<GemActivator>("GemActivator");
    ComponentRegistry::add<GemParticleManager>("GemParticleManager");
    ComponentRegistry::add<GemParticle>("GemParticle");
    // Hazards and moving pieces of the course.
    ComponentRegistry::add<Column>("Column");
    ComponentRegistry::add<Conveyor>("Conveyor");
    ComponentRegistry::add<ConveyorGrip>("ConveyorGrip");
    // The name has a double l, unlike the class; the literal is the key, so the two must not be
    // aligned casually.
    ComponentRegistry::add<MetalWheel>("MetallWheel");
    ComponentRegistry::add<SandClockBox>("SandClockBox");
    ComponentRegistry::add<Swing>("Swing");
    ComponentRegistry::add<Mine>("Mine");
    ComponentRegistry::add<MineTrigger>("MineTrigger");
    // Registered in lower case, unlike the class name, as are several of the motion helpers below.
    ComponentRegistry::add<Explosion>("explosion");
    // Dressing of the backgrounds.
    ComponentRegistry::add<Bird>("Bird");
    ComponentRegistry::add<BirdController>("BirdController");
    ComponentRegistry::add<Wind>("Wind");
    ComponentRegistry::add<Thunder>("Thunder");
    // Motion helpers.
    ComponentRegistry::add<RotationForce>("RotationForce");
    ComponentRegistry::add<RotationScript>("rotationScript");
    ComponentRegistry::add<RotationSimple>("rotationSimple");
    ComponentRegistry::add<LockRotation>("lockRotation");
    ComponentRegistry::add<CopyLocation>("copyLocation");
    // A second class with its own name; no include bears its name, so its declaration arrives
    // through one of the others.
    ComponentRegistry::add<CopyLocationOnUpdate>("copyLocationOnUpdate");
    ComponentRegistry::add<RandomColor>("RandomColor");
    ComponentRegistry::add<LookAtCamera>("LookAtCamera");
    // Here too the key differs from the class name, in its last letters.
    ComponentRegistry::add<BasicInstantiator>("BasicInstantiatior");
}

}  // namespace game
