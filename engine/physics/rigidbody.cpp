/*
 * Keeps a body's authored fields on the component and forwards live operations to the simulation
 * of the PhysicsWorld it belongs to. Nearly every call goes through liveWorld, which asks the
 * world to ensure the body exists before handle_ is used. Setters store their field first, so the
 * value survives when there is no body; pose getters then fall back to the transform and
 * velocities to zero.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/physics_world.h"

namespace engine {

// Calls on a body that is not simulated (inactive object, no scene) do nothing.
PhysicsWorld* Rigidbody::liveWorld() const {
    // A null world_ ends here without trying to build anything. Otherwise ensureBody may fill in
    // handle_, so the handle is tested only afterwards; the const_cast lets const getters trigger
    // that too.
    if (!world_) return nullptr;
    world_->ensureBody(const_cast<Rigidbody&>(*this));
    return handle_ ? world_ : nullptr;
}

// liveWorld must run before handle_ is read, since it may be what creates the handle.
SimHandle Rigidbody::handle() const { return liveWorld() ? handle_ : SimHandle{}; }

void Rigidbody::onEnable() {
    if (Scene* s = scene()) {
        if (PhysicsWorld* world = s->system<PhysicsWorld>()) world->addBody(*this);
    }
}

void Rigidbody::onDisable() {
    // Uses the stored world_ rather than looking it up through the scene, so a body that was never
    // added is left alone.
    if (world_) world_->removeBody(*this);
}

void Rigidbody::markChanged() {
    if (world_) world_->bodyChanged(*this);
}

void Rigidbody::setMass(float value) {
    // Written as a negated comparison so that NaN is rejected along with zero and negatives; the
    // old mass then stays.
    if (!(value > 0.0f)) return;
    mass = value;
    if (PhysicsWorld* w = liveWorld()) w->simulation().setMass(handle_, mass);
}

void Rigidbody::setDrag(float value) {
    drag = value;
    // The simulation takes both drags in one call, so the unchanged angular value is sent along.
    if (PhysicsWorld* w = liveWorld()) w->simulation().setDrag(handle_, drag, angularDrag);
}

void Rigidbody::setAngularDrag(float value) {
    angularDrag = value;
    if (PhysicsWorld* w = liveWorld()) w->simulation().setDrag(handle_, drag, angularDrag);
}

void Rigidbody::setUseGravity(bool on) {
    useGravity = on;
    if (PhysicsWorld* w = liveWorld()) w->simulation().setUseGravity(handle_, on);
}

void Rigidbody::setKinematic(bool on) {
    isKinematic = on;
    // A move still pending from kinematic use is forgotten on any call, even one that leaves the
    // mode as it was.
    moved_ = false;
    if (PhysicsWorld* w = liveWorld()) w->simulation().setMotion(handle_, on ? BodyMotion::Kinematic : BodyMotion::Dynamic);
}

glm::vec3 Rigidbody::position() const {
    if (PhysicsWorld* w = liveWorld()) return w->simulation().position(handle_);
    return transform().position();
}

glm::quat Rigidbody::rotation() const {
    if (PhysicsWorld* w = liveWorld()) return w->simulation().rotation(handle_);
    return transform().rotation();
}

void Rigidbody::setPosition(const glm::vec3& value) {
    Transform& t = transform();
    t.setPosition(value);
    if (PhysicsWorld* w = liveWorld()) {
        // The rotation comes from the simulation, not the transform, so only the position changes.
        w->simulation().setPose(handle_, value, w->simulation().rotation(handle_));
        // Read after the transform was written, so the recorded count covers this write too.
        syncedChange_ = t.changeCount();
        moved_ = false;
    }
}

void Rigidbody::setRotation(const glm::quat& value) {
    Transform& t = transform();
    t.setRotation(value);
    if (PhysicsWorld* w = liveWorld()) {
        // Mirrors setPosition: the simulation's own position is kept while the rotation is
        // replaced.
        w->simulation().setPose(handle_, w->simulation().position(handle_), value);
        syncedChange_ = t.changeCount();
        moved_ = false;
    }
}

void Rigidbody::movePosition(const glm::vec3& target) {
    PhysicsWorld* w = liveWorld();
    // Without a live body nothing happens at all, whereas setPosition would still move the
    // transform.
    if (!w) return;
    if (!isKinematic) {
        // A body that is not kinematic is placed at the target at once, and no move is left
        // pending.
        setPosition(target);
        return;
    }
    w->simulation().movePosition(handle_, target);
    // The transform is not written here; the flag marks the target as still to be reached.
    moved_ = true;
}

void Rigidbody::moveRotation(const glm::quat& target) {
    PhysicsWorld* w = liveWorld();
    if (!w) return;
    if (!isKinematic) {
        setRotation(target);
        return;
    }
    w->simulation().moveRotation(handle_, target);
    moved_ = true;
}

glm::vec3 Rigidbody::velocity() const {
    PhysicsWorld* w = liveWorld();
    return w ? w->simulation().velocity(handle_) : glm::vec3(0.0f);
}

void Rigidbody::setVelocity(const glm::vec3& value) {
    if (PhysicsWorld* w = liveWorld()) w->simulation().setVelocity(handle_, value);
}

glm::vec3 Rigidbody::angularVelocity() const {
    PhysicsWorld* w = liveWorld();
    return w ? w->simulation().angularVelocity(handle_) : glm::vec3(0.0f);
}

void Rigidbody::setAngularVelocity(const glm::vec3& value) {
    if (PhysicsWorld* w = liveWorld()) w->simulation().setAngularVelocity(handle_, value);
}

glm::vec3 Rigidbody::worldCenterOfMass() const {
    PhysicsWorld* w = liveWorld();
    // The fallback is the object's origin, which ignores any offset of the centre of mass.
    return w ? w->simulation().worldCenterOfMass(handle_) : transform().position();
}

void Rigidbody::addForce(const glm::vec3& force, ForceMode mode) {
    if (PhysicsWorld* w = liveWorld()) w->simulation().addForce(handle_, force, mode);
}

void Rigidbody::addTorque(const glm::vec3& torque, ForceMode mode) {
    if (PhysicsWorld* w = liveWorld()) w->simulation().addTorque(handle_, torque, mode);
}

void Rigidbody::addForceAtPosition(const glm::vec3& force, const glm::vec3& point, ForceMode mode) {
    if (PhysicsWorld* w = liveWorld()) w->simulation().addForceAtPosition(handle_, force, point, mode);
}

void Rigidbody::addExplosionForce(float force, const glm::vec3& centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (PhysicsWorld* w = liveWorld()) w->simulation().addExplosionForce(handle_, force, centre, radius, upwardsModifier, mode);
}

void Rigidbody::wakeUp() {
    if (PhysicsWorld* w = liveWorld()) w->simulation().wake(handle_);
}

void Rigidbody::sleep() {
    if (PhysicsWorld* w = liveWorld()) w->simulation().sleep(handle_);
}

bool Rigidbody::isSleeping() const {
    PhysicsWorld* w = liveWorld();
    // A body that is not simulated reports false, so false alone does not mean it is awake and
    // moving.
    return w && w->simulation().sleeping(handle_);
}

}  // namespace engine
