/*
 * Binds each physics component type to a string name and hooks up the material loader and the
 * scene system.
 */
#include "engine/physics/register.h"

#include "engine/core/assets.h"
#include "engine/core/component_registry.h"
#include "engine/core/scene_system.h"
#include "engine/physics/colliders.h"
#include "engine/physics/configurable_joint.h"
#include "engine/physics/physics_material.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

void registerPhysics() {
    ComponentRegistry::add<Rigidbody>("Rigidbody");
    ComponentRegistry::add<BoxCollider>("BoxCollider");
    ComponentRegistry::add<SphereCollider>("SphereCollider");
    ComponentRegistry::add<CapsuleCollider>("CapsuleCollider");
    ComponentRegistry::add<MeshCollider>("MeshCollider");
    ComponentRegistry::add<ConfigurableJoint>("ConfigurableJoint");
    AssetStore::addLoader<PhysicsMaterial>(loadPhysicsMaterial);
    // Rigidbody::onEnable looks this system up in its scene and skips adding the body when there
    // is none, so its bodies depend on this registration.
    SceneSystems::add<PhysicsWorld>();
}

}  // namespace engine
