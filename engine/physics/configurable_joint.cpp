/*
 * Registers the joint with the scene's physics world while enabled and passes changes on to it;
 * the world makes and holds the simulated joint.
 */
#include "engine/physics/configurable_joint.h"

#include "engine/core/scene.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

void ConfigurableJoint::connect(Rigidbody* body) {
    connectedBody = body;
    reconnect();
}

void ConfigurableJoint::reconnect() {
    // Without a world only the authored values change.
    if (world_) world_->jointChanged(*this);
}

bool ConfigurableJoint::connected() const {
    // Being registered is not enough: the simulation must still hold the joint.
    return world_ && world_->simulation().jointAlive(joint_);
}

void ConfigurableJoint::onEnable() {
    if (Scene* s = scene()) {
        if (PhysicsWorld* world = s->system<PhysicsWorld>()) world->addJoint(*this);
    }
}

void ConfigurableJoint::onDisable() {
    if (world_) world_->removeJoint(*this);
}

}  // namespace engine
