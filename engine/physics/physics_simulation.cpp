/*
 * Runs a Bullet world behind handles: objects, triggers and joints live in slot arrays, and calls
 * look up the record before they touch Bullet. A handle pairs a slot with a generation, so one
 * kept past removal finds nothing. Changes to shapes, motion or layer take the object out of the
 * world and add it again, so that its pairs are judged anew. Bullet's transform is the centre of
 * mass frame: the object's pose times comOffset. step() places kinematic bodies at their targets,
 * runs Bullet once, lets attached triggers follow their owners and then collects the pairs.
 */
#include "engine/physics/simulation_internal.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The layer matrix and the trigger/body rules, asked by the broadphase when two boxes first overlap.
class PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(const PhysicsSimulation::Impl& owner) : owner_(owner) {}
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
        const ObjectRecord* a = recordOf(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
        const ObjectRecord* b = recordOf(static_cast<const btCollisionObject*>(proxy1->m_clientObject));
        // An object without a record pairs with nothing.
        return a && b && owner_.pairWanted(*a, *b);
    }

private:
    const PhysicsSimulation::Impl& owner_;
};

// Contact manifolds and pair algorithms kept ready, each.
constexpr int kContactPoolSize = 512;
constexpr std::size_t kRayCandidateRoom = 1024;
constexpr std::size_t kShapeRoom = 16;
constexpr std::size_t kFreeSlotRoom = 1024;

// A trigger that rides on a body counts as having one, although its own motion is Static.
bool hasBody(const ObjectRecord& record) {
    return record.motion != BodyMotion::Static || static_cast<bool>(record.attachedTo);
}

}  // namespace

PhysicsSimulation::Impl::Impl(const Settings& s) : settings(s) {
    installContactCallback();
    // Bullet's default pools hold 4096 contact manifolds and pair algorithms, 8.8 MB written
    // through at start; a course has about 50 of each at its busiest. Past the pools Bullet
    // takes from the heap, so a crowded scene still works.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = kContactPoolSize;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = kContactPoolSize;
    configuration = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<SimulationWorld>(*this, dispatcher.get(), broadphase.get(), solver.get(),
                                              configuration.get());
    world->setGravity(toBt(settings.gravity));
    // Static shapes are many and rarely move: their boxes are refreshed only when they are placed.
    world->setForceUpdateAllAabbs(false);
    // Bullet stores only a bare pointer to the callback, so the filter is kept as a member and has
    // to last as long as the world asks it.
    filter = std::make_unique<PairFilter>(*this);
    world->getPairCache()->setOverlapFilterCallback(filter.get());
    // Room for as many touching pairs as the pools hold manifolds, so that a step in which more
    // pairs touch than ever before allocates nothing: the map's buckets, spare nodes, the events.
    pairs.reserve(kContactPoolSize);
    sparePairs.reserve(kContactPoolSize);
    // Map nodes cannot be allocated on their own, so a throwaway map makes them. The keys 0 to 511
    // serve only to get 512 separate nodes, and extract() hands each one over without freeing it.
    std::unordered_map<std::uint64_t, PairRecord> made;
    made.reserve(kContactPoolSize);
    for (int i = 0; i < kContactPoolSize; ++i) made.try_emplace(static_cast<std::uint64_t>(i));
    while (!made.empty()) sparePairs.push_back(made.extract(made.begin()));
    events.reserve(kContactPoolSize);
    // Bullet keeps up to 4 points in a manifold: 4 * 512 = 2048.
    eventPoints.reserve(4 * kContactPoolSize);
    // A batch of rays over a course meets a few hundred objects; a build has a few shapes; slots
    // freed by removals are queued for reuse.
    rayCandidates.reserve(kRayCandidateRoom);
    builtShapes.reserve(kShapeRoom);
    replacedShapes.reserve(kShapeRoom);
    freeSlots.reserve(kFreeSlotRoom);
    freeJointSlots.reserve(kFreeSlotRoom);
}

PhysicsSimulation::Impl::~Impl() {
    // Joints go first: taking a constraint out of the world also touches its two bodies, which
    // must still exist. Objects then leave the world before their records are freed, because
    // Bullet holds bare pointers to both.
    for (auto& joint : joints) {
        if (joint) world->removeConstraint(joint->constraint.get());
    }
    joints.clear();
    for (auto& record : objects) {
        if (record) removeFromWorld(*record);
    }
    objects.clear();
}

bool PhysicsSimulation::Impl::pairWanted(const ObjectRecord& a, const ObjectRecord& b) const {
    if (!settings.layers.collides(a.layer, b.layer)) return false;
    if (a.trigger || b.trigger) {
        // A trigger reports only when at least one side is (or rides on) a body, and never
        // against the body it rides on.
        if (!hasBody(a) && !hasBody(b)) return false;
        // The second test also keeps apart two triggers that ride on the same body.
        if (a.attachedTo && (a.attachedTo == b.handle || a.attachedTo == b.attachedTo)) return false;
        if (b.attachedTo && b.attachedTo == a.handle) return false;
        return true;
    }
    if (a.noSolidShape || b.noSolidShape) return false;
    // Solid contacts need something that moves in response.
    return a.motion == BodyMotion::Dynamic || b.motion == BodyMotion::Dynamic;
}

ObjectRecord* PhysicsSimulation::Impl::find(SimHandle handle) const {
    // A slot may have been freed and given to a newer object since the handle was made. The index
    // then still fits, but the generation differs, and the old handle finds nothing.
    if (!handle || handle.index >= objects.size()) return nullptr;
    ObjectRecord* record = objects[handle.index].get();
    return record && record->handle.generation == handle.generation ? record : nullptr;
}

ObjectRecord* PhysicsSimulation::Impl::findBody(SimHandle handle) const {
    ObjectRecord* record = find(handle);
    // Triggers and static objects give nullptr here, so the velocity getters answer zero for them.
    return record && record->body && record->motion != BodyMotion::Static ? record : nullptr;
}

void PhysicsSimulation::Impl::applyDamping(ObjectRecord& record) {
    if (!record.body) return;
    // Drag as a per-second rate (velocity scaled by 1 - drag * dt each step), turned into
    // Bullet's damping, which scales by (1 - damping)^dt.
    const float dt = settings.fixedStep;
    auto convert = [dt](float drag) -> float {
        // With drag 0.5 and a step of 0.02 s, keep is 0.99 and the damping is 1 - 0.99^50, about
        // 0.395; Bullet's (1 - 0.395)^0.02 gives 0.99 again. A drag of 50 or more at that step
        // leaves nothing to keep, so the damping is 1 and the body loses its whole speed in one
        // step. Negative drag counts as 0.
        const float keep = 1.0f - std::max(drag, 0.0f) * dt;
        if (keep <= 0.0f) return 1.0f;
        return 1.0f - std::pow(keep, 1.0f / dt);
    };
    record.body->setDamping(convert(record.drag), convert(record.angularDrag));
}

void PhysicsSimulation::Impl::followOwners() {
    for (ObjectRecord* rider : riders) {
        const ObjectRecord* owner = find(rider->attachedTo);
        if (!owner) continue;
        // A pending target wins over the present pose, so a trigger on a kinematic body is tested
        // where the body is going. With the owner at x = 15 and riderLocal at x = 2, both
        // unrotated, the trigger's own frame lies at x = 17.
        const btTransform ownerPose = owner->hasTarget ? owner->target : owner->objectTransform();
        rider->object->setWorldTransform(ownerPose * rider->riderLocal * rider->comOffset);
    }
}

// --- PhysicsSimulation ----------------------------------------------------------------------

PhysicsSimulation::PhysicsSimulation(const Settings& settings) : impl_(std::make_unique<Impl>(settings)) {}
// Defaulted here because unique_ptr can destroy an Impl only where its full definition is known.
PhysicsSimulation::~PhysicsSimulation() = default;

float PhysicsSimulation::fixedStep() const { return impl_->settings.fixedStep; }

void PhysicsSimulation::setFixedStep(float seconds) {
    // Written this way round so that NaN is refused along with zero and negative steps;
    // applyDamping() divides by the step.
    if (!(seconds > 0.0f)) return;
    impl_->settings.fixedStep = seconds;
    // Drag is a per-second rate turned into per-step damping.
    for (auto& slot : impl_->objects) {
        if (slot) impl_->applyDamping(*slot);
    }
}
const CollisionLayers& PhysicsSimulation::layers() const { return impl_->settings.layers; }
std::size_t PhysicsSimulation::objectCount() const { return impl_->liveObjects; }

// Claims a slot, fills a record and only then adds the object to the world. The order matters: the
// shapes are built before the object is placed, because the placing uses comOffset, and the world
// sees the object once its layer, motion and shapes are settled. A trigger becomes a plain
// collision object, anything else a rigid body, static ones included.
SimHandle PhysicsSimulation::createObject(const BodySettings& settings) {
    Impl& im = *impl_;
    std::uint32_t index;
    if (!im.freeSlots.empty()) {
        index = im.freeSlots.back();
        im.freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(im.objects.size());
        im.objects.emplace_back();
        im.generations.push_back(0);
    }
    // The count goes up each time a slot is used, which makes handles to its former objects stale.
    // Generation 0 is skipped when the counter wraps, so no live object ever carries it.
    std::uint32_t generation = ++im.generations[index];
    if (generation == 0) generation = ++im.generations[index];

    auto record = std::make_unique<ObjectRecord>();
    ObjectRecord& r = *record;
    r.handle = SimHandle{index, generation};
    r.trigger = settings.trigger;
    r.motion = settings.trigger ? BodyMotion::Static : settings.motion;
    r.layer = settings.layer;
    r.user = settings.user;
    // Zero, negative and NaN masses become 1.
    r.mass = settings.mass > 0.0f ? settings.mass : 1.0f;
    r.drag = settings.drag;
    r.angularDrag = settings.angularDrag;
    r.useGravity = settings.useGravity;
    r.automaticCenterOfMass = settings.automaticCenterOfMass;
    r.centerOfMass = settings.centerOfMass;

    const btTransform pose = toBt(settings.position, glm::normalize(settings.rotation));
    if (settings.trigger) {
        r.object = std::make_unique<btCollisionObject>();
        // When the owner is not found the trigger is still made, but stays where it is placed.
        if (ObjectRecord* owner = im.find(settings.attachedTo)) {
            r.attachedTo = owner->handle;
            // The trigger's pose as seen from its owner: an owner at x = 10 and a trigger at x =
            // 12, both unrotated, give x = 2. followOwners() multiplies it back onto the owner's
            // pose.
            r.riderLocal = owner->objectTransform().inverse() * pose;
            owner->riders.push_back(r.handle);
            // The owner's list holds handles, for removal along with it; this one holds bare
            // pointers, for the walk in every step. removeObject() has to clear both.
            im.riders.push_back(&r);
        }
    } else {
        // Starts with no mass, motion state or shape; the shapes and mass are set below. Without a
        // motion state, poses are written to and read from the body's transform directly.
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, nullptr);
        auto body = std::make_unique<btRigidBody>(info);
        r.body = body.get();
        r.object = std::move(body);
    }
    // Leads from Bullet's object back to its record. The record stays at the same heap address
    // when its unique_ptr moves into the slot, so this pointer remains valid.
    r.object->setUserPointer(&r);
    im.buildShapes(r, settings.shapes);
    if (r.attachedTo) {
        r.object->setWorldTransform(pose * r.comOffset);
    } else {
        r.object->setWorldTransform(pose * r.comOffset);
        r.object->setInterpolationWorldTransform(r.object->getWorldTransform());
    }
    im.applyMassProperties(r);
    if (r.body && r.motion == BodyMotion::Dynamic) {
        r.body->setLinearVelocity(toBt(settings.velocity));
        r.body->setAngularVelocity(toBt(settings.angularVelocity));
    }
    im.objects[index] = std::move(record);
    // Counted apart from objects.size(), which includes freed slots.
    ++im.liveObjects;
    im.addToWorld(*im.objects[index]);
    return SimHandle{index, generation};
}

// Takes everything that depends on the object with it: triggers riding on it, joints at either end
// and its open pairs, in that order, before the object leaves the world and its slot is freed. A
// stale handle does nothing, so removing twice is harmless.
void PhysicsSimulation::removeObject(SimHandle handle, std::vector<PairEvent>* exits) {
    Impl& im = *impl_;
    ObjectRecord* record = im.find(handle);
    if (!record) return;
    // Both loops walk copies, because each removal erases its own handle from the list in the
    // record.
    for (SimHandle rider : std::vector<SimHandle>(record->riders)) removeObject(rider, exits);
    for (SimHandle joint : std::vector<SimHandle>(record->joints)) removeJoint(joint);
    if (ObjectRecord* owner = im.find(record->attachedTo)) std::erase(owner->riders, handle);
    // This list holds bare pointers, so the record must be out of it before it is freed, or
    // followOwners() would read freed memory.
    std::erase(im.riders, record);
    im.endPairsWhere([handle](const PairRecord& pair) { return pair.objectA == handle || pair.objectB == handle; },
                     exits);
    im.removeFromWorld(*record);
    im.objects[handle.index].reset();
    im.freeSlots.push_back(handle.index);
    --im.liveObjects;
}

bool PhysicsSimulation::alive(SimHandle handle) const { return impl_->find(handle) != nullptr; }

void PhysicsSimulation::setShapes(SimHandle handle, std::span<const ShapeSettings> shapes,
                                  std::vector<PairEvent>* exits) {
    Impl& im = *impl_;
    ObjectRecord* record = im.find(handle);
    if (!record) return;
    for (const ShapeEntry& old : record->shapes) {
        // A shape carries its pairs on when the new list has the same non-zero id. Going from ids
        // 3 and 4 to 4 and 5 ends the pairs of 3 only.
        const bool kept = std::any_of(shapes.begin(), shapes.end(),
                                      [&](const ShapeSettings& s) { return s.id != 0 && s.id == old.id; });
        if (!kept) forgetShape(old.id, exits);
    }
    // Read before the rebuild and applied with the new comOffset after it, so the object stays in
    // place even when its centre of mass shifts.
    const btTransform pose = record->objectTransform();
    const btVector3 velocity = record->body ? record->body->getLinearVelocity() : btVector3(0, 0, 0);
    const btVector3 spin = record->body ? record->body->getAngularVelocity() : btVector3(0, 0, 0);
    im.removeFromWorld(*record);
    im.buildShapes(*record, shapes);
    record->object->setWorldTransform(pose * record->comOffset);
    // Moved along with the body, so that a shifted centre of mass is not taken for movement in the
    // next step.
    record->object->setInterpolationWorldTransform(record->object->getWorldTransform());
    im.applyMassProperties(*record);
    if (record->body && record->motion == BodyMotion::Dynamic) {
        record->body->setLinearVelocity(velocity);
        record->body->setAngularVelocity(spin);
    }
    im.addToWorld(*record);
}

void PhysicsSimulation::setMotion(SimHandle handle, BodyMotion motion) {
    Impl& im = *impl_;
    ObjectRecord* record = im.find(handle);
    // Triggers have no body and keep their Static motion.
    if (!record || !record->body || record->motion == motion) return;
    // Whether a pair is wanted depends on the motion of both sides, so the object leaves the world
    // under the old motion and returns under the new one.
    im.removeFromWorld(*record);
    record->motion = motion;
    // A target set while the body was kinematic must not move it in its new role.
    record->hasTarget = false;
    record->object->setInterpolationWorldTransform(record->object->getWorldTransform());
    // A body that stops being dynamic would otherwise keep its last speed and pass it to whatever
    // touches it.
    if (motion != BodyMotion::Dynamic) {
        record->body->setLinearVelocity(btVector3(0, 0, 0));
        record->body->setAngularVelocity(btVector3(0, 0, 0));
    }
    im.applyMassProperties(*record);
    im.addToWorld(*record);
}

BodyMotion PhysicsSimulation::motion(SimHandle handle) const {
    const ObjectRecord* record = impl_->find(handle);
    return record ? record->motion : BodyMotion::Static;
}

void PhysicsSimulation::setMass(SimHandle handle, float mass) {
    ObjectRecord* record = impl_->find(handle);
    if (!record || !record->body || !(mass > 0.0f)) return;
    record->mass = mass;
    impl_->applyMassProperties(*record);
}

void PhysicsSimulation::setDrag(SimHandle handle, float drag, float angularDrag) {
    // Plain find() is enough: triggers only store the values, as applyDamping() returns early when
    // there is no body.
    ObjectRecord* record = impl_->find(handle);
    if (!record) return;
    record->drag = drag;
    record->angularDrag = angularDrag;
    impl_->applyDamping(*record);
}

void PhysicsSimulation::setUseGravity(SimHandle handle, bool on) {
    ObjectRecord* record = impl_->find(handle);
    if (!record || !record->body || record->useGravity == on) return;
    record->useGravity = on;
    impl_->applyMassProperties(*record);
}

void PhysicsSimulation::setLayer(SimHandle handle, int layer) {
    Impl& im = *impl_;
    ObjectRecord* record = im.find(handle);
    if (!record || record->layer == layer) return;
    // Pairs were admitted under the old layer: re-adding the object makes the broadphase ask again.
    im.removeFromWorld(*record);
    record->layer = layer;
    im.addToWorld(*record);
}

// Places the object at once, without sweeping through the space between. Triggers riding on it are
// not moved here; they catch up in followOwners() during the next step.
void PhysicsSimulation::setPose(SimHandle handle, const glm::vec3& position, const glm::quat& rotation,
                                bool carryTarget) {
    Impl& im = *impl_;
    ObjectRecord* record = im.find(handle);
    if (!record) return;
    const btTransform pose = toBt(position, glm::normalize(rotation));
    const bool keepTarget = carryTarget && record->hasTarget;
    // Shifts the pending target by the same change of pose: a body at x = 2 with a target at x =
    // 3, placed at x = 10, now aims for x = 11. It needs the old pose, so it comes before the
    // transform is overwritten.
    if (keepTarget) record->target = pose * record->objectTransform().inverse() * record->target;
    if (record->attachedTo) {
        if (const ObjectRecord* owner = im.find(record->attachedTo)) {
            // Without the new offset the next followOwners() would put the trigger back where it
            // was.
            record->riderLocal = owner->objectTransform().inverse() * pose;
        }
    }
    record->object->setWorldTransform(pose * record->comOffset);
    // Same pose for the interpolation frame: a kinematic body placed directly gets no velocity.
    record->object->setInterpolationWorldTransform(record->object->getWorldTransform());
    record->hasTarget = keepTarget;
    // A sleeping body would otherwise hang at its new place until something touched it.
    if (record->motion == BodyMotion::Dynamic) record->object->activate(true);
    // The world does not refresh all boxes by itself, so a static object would keep its old box in
    // the broadphase and be missed at its new place.
    im.world->updateSingleAabb(record->object.get());
}

namespace {

void readPose(const ObjectRecord& record, glm::vec3& position, glm::quat& rotation) {
    const btTransform frame = record.objectTransform();
    position = toGlm(frame.getOrigin());
    rotation = toGlm(frame.getRotation());
}

}  // namespace

bool PhysicsSimulation::pose(SimHandle handle, glm::vec3& position, glm::quat& rotation) const {
    const ObjectRecord* record = impl_->find(handle);
    if (!record) return false;
    readPose(*record, position, rotation);
    return true;
}

// Answers false for a sleeping dynamic body and leaves the outputs untouched, so a caller can skip
// bodies that have not moved. Static and kinematic objects always answer while alive.
bool PhysicsSimulation::awakePose(SimHandle handle, glm::vec3& position, glm::quat& rotation) const {
    const ObjectRecord* record = impl_->find(handle);
    if (!record || (record->motion == BodyMotion::Dynamic && !record->object->isActive())) return false;
    readPose(*record, position, rotation);
    return true;
}

glm::vec3 PhysicsSimulation::position(SimHandle handle) const {
    const ObjectRecord* record = impl_->find(handle);
    return record ? toGlm(record->objectTransform().getOrigin()) : glm::vec3(0.0f);
}

glm::quat PhysicsSimulation::rotation(SimHandle handle) const {
    const ObjectRecord* record = impl_->find(handle);
    // glm takes w first: this is the identity rotation.
    return record ? toGlm(record->objectTransform().getRotation()) : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

glm::vec3 PhysicsSimulation::worldCenterOfMass(SimHandle handle) const {
    const ObjectRecord* record = impl_->find(handle);
    // Bullet's own frame, not the object's: an unrotated object at x = 5 whose comOffset is x = 1
    // has its position at 5 and this point at 6.
    return record ? toGlm(record->object->getWorldTransform().getOrigin()) : glm::vec3(0.0f);
}

// A kinematic body only notes the target and travels there in the next step(), so that it has a
// velocity and carries what it touches. Other bodies are placed at once through setPose().
void PhysicsSimulation::movePosition(SimHandle handle, const glm::vec3& position) {
    ObjectRecord* record = impl_->find(handle);
    if (!record || !record->body) return;
    if (record->motion != BodyMotion::Kinematic) {
        setPose(handle, position, rotation(handle));
        return;
    }
    // The first move since the last step starts from the present pose; later ones build on the
    // target. That way movePosition() and moveRotation() in the same step both take effect, in
    // either order.
    if (!record->hasTarget) record->target = record->objectTransform();
    record->target.setOrigin(toBt(position));
    record->hasTarget = true;
}

void PhysicsSimulation::moveRotation(SimHandle handle, const glm::quat& rot) {
    ObjectRecord* record = impl_->find(handle);
    if (!record || !record->body) return;
    if (record->motion != BodyMotion::Kinematic) {
        setPose(handle, position(handle), rot);
        return;
    }
    if (!record->hasTarget) record->target = record->objectTransform();
    // Replaces only the rotation and keeps the position a movePosition() may have set.
    record->target.setRotation(toBt(glm::normalize(rot)));
    record->hasTarget = true;
}

glm::vec3 PhysicsSimulation::velocity(SimHandle handle) const {
    const ObjectRecord* record = impl_->findBody(handle);
    return record ? toGlm(record->body->getLinearVelocity()) : glm::vec3(0.0f);
}

void PhysicsSimulation::setVelocity(SimHandle handle, const glm::vec3& v) {
    ObjectRecord* record = impl_->findBody(handle);
    // A kinematic body's velocity follows from its target, so a value set here would not last.
    if (!record || record->motion != BodyMotion::Dynamic) return;
    record->body->setLinearVelocity(toBt(v));
    // Bullet does not move sleeping bodies, so the new velocity needs the body awake.
    record->body->activate(true);
}

glm::vec3 PhysicsSimulation::angularVelocity(SimHandle handle) const {
    const ObjectRecord* record = impl_->findBody(handle);
    return record ? toGlm(record->body->getAngularVelocity()) : glm::vec3(0.0f);
}

void PhysicsSimulation::setAngularVelocity(SimHandle handle, const glm::vec3& w) {
    ObjectRecord* record = impl_->findBody(handle);
    if (!record || record->motion != BodyMotion::Dynamic) return;
    record->body->setAngularVelocity(toBt(w));
    record->body->activate(true);
}

namespace {

btRigidBody* dynamicBody(const PhysicsSimulation::Impl& im, SimHandle handle) {
    ObjectRecord* record = im.findBody(handle);
    // Static and kinematic bodies, triggers and stale handles all give nullptr, which makes
    // forces, wake() and sleep() do nothing for them.
    return record && record->motion == BodyMotion::Dynamic ? record->body : nullptr;
}

// The body's inertia tensor in world space.
btMatrix3x3 worldInertia(const btRigidBody& body) {
    const btMatrix3x3& basis = body.getWorldTransform().getBasis();
    const btVector3 local = body.getLocalInertia();
    btMatrix3x3 diagonal(local.x(), 0, 0, 0, local.y(), 0, 0, 0, local.z());
    // Turns a world vector into the body's axes, scales it by the moments there and turns it back.
    // With moments (1, 2, 3), a quarter turn about z gives (2, 1, 3) along the world axes.
    return basis * diagonal * basis.transpose();
}

}  // namespace

void PhysicsSimulation::addForce(SimHandle handle, const glm::vec3& force, ForceMode mode) {
    btRigidBody* body = dynamicBody(*impl_, handle);
    if (!body) return;
    const btVector3 f = toBt(force);
    // Force and Acceleration add up until the next step; the other two change the velocity right
    // away. For a mass of 2, a value of 10 and a step of 0.02 s, the speed gained is 0.1 for
    // Force, 0.2 for Acceleration, 5 for Impulse and 10 for VelocityChange, before damping.
    switch (mode) {
        case ForceMode::Force: body->applyCentralForce(f); break;
        case ForceMode::Acceleration: body->applyCentralForce(f * body->getMass()); break;
        case ForceMode::Impulse: body->applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: body->setLinearVelocity(body->getLinearVelocity() + f); break;
    }
    body->activate(true);
}

void PhysicsSimulation::addTorque(SimHandle handle, const glm::vec3& torque, ForceMode mode) {
    btRigidBody* body = dynamicBody(*impl_, handle);
    if (!body) return;
    const btVector3 t = toBt(torque);
    switch (mode) {
        case ForceMode::Force: body->applyTorque(t); break;
        // Bullet multiplies torque by the inverse inertia, so multiplying by the inertia first
        // leaves t as the angular acceleration whatever the body's shape or mass.
        case ForceMode::Acceleration: body->applyTorque(worldInertia(*body) * t); break;
        case ForceMode::Impulse: body->applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange: body->setAngularVelocity(body->getAngularVelocity() + t); break;
    }
    body->activate(true);
}

void PhysicsSimulation::addForceAtPosition(SimHandle handle, const glm::vec3& force, const glm::vec3& point,
                                           ForceMode mode) {
    btRigidBody* body = dynamicBody(*impl_, handle);
    if (!body) return;
    // The lever is measured from the centre of mass, not from the object's position. An arm of (1,
    // 0, 0) and a force of (0, 5, 0) give a torque of (0, 0, 5); a force straight through the
    // centre gives none.
    const glm::vec3 arm = point - toGlm(body->getCenterOfMassPosition());
    addForce(handle, force, mode);
    addTorque(handle, glm::cross(arm, force), mode);
}

void PhysicsSimulation::addExplosionForce(SimHandle handle, float force, const glm::vec3& centre, float radius,
                                          float upwardsModifier, ForceMode mode) {
    btRigidBody* body = dynamicBody(*impl_, handle);
    if (!body) return;
    const glm::vec3 position = toGlm(body->getCenterOfMassPosition());
    // Range and falloff use the true centre; only the direction below uses the lowered one.
    const float distance = glm::length(position - centre);
    float falloff = 1.0f;
    // With radius 10, a body 4 away gets 0.6 of the force and one at 10 or beyond gets nothing. A
    // radius of 0 or less means full force at any distance.
    if (radius > 0.0f) {
        if (distance >= radius) return;
        falloff = 1.0f - distance / radius;
    }
    // The direction comes from a centre lowered by the modifier, which lifts what it pushes.
    glm::vec3 direction = position - (centre - glm::vec3(0.0f, upwardsModifier, 0.0f));
    const float length = glm::length(direction);
    // A body at (3, 0, 0) from the centre with a modifier of 4 is pushed along (0.6, 0.8, 0). One
    // that sits on the lowered centre has no direction to normalize and goes straight up.
    direction = length > 1e-6f ? direction / length : glm::vec3(0.0f, 1.0f, 0.0f);
    addForce(handle, direction * (force * falloff), mode);
}

void PhysicsSimulation::wake(SimHandle handle) {
    if (btRigidBody* body = dynamicBody(*impl_, handle)) body->activate(true);
}

void PhysicsSimulation::sleep(SimHandle handle) {
    if (btRigidBody* body = dynamicBody(*impl_, handle)) {
        // Cleared so that the body does not resume its old movement when it is woken.
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        body->setActivationState(ISLAND_SLEEPING);
    }
}

bool PhysicsSimulation::sleeping(SimHandle handle) const {
    const ObjectRecord* record = impl_->find(handle);
    return record && record->motion == BodyMotion::Dynamic && !record->object->isActive();
}

// --- joints ---------------------------------------------------------------------------------

SimHandle PhysicsSimulation::createJoint(const JointSettings& settings) {
    Impl& im = *impl_;
    ObjectRecord* a = im.find(settings.bodyA);
    ObjectRecord* b = im.find(settings.bodyB);
    // An empty bodyB ties the joint to the world, but a bodyB that is set and no longer found
    // fails, so a joint to a removed body never turns into one to the world. Triggers and a body
    // joined to itself are refused too. The caller gets an empty handle.
    if (!a || !a->body || (settings.bodyB && (!b || !b->body)) || a == b) return SimHandle{};

    // The joint frame, in each body's Bullet (centre of mass) frame, so the present relative
    // pose is the rest pose.
    const btTransform jointInObject = toBt(settings.anchor, glm::normalize(settings.axes));
    // The anchor is given in the object's frame, while Bullet wants it from the centre of mass:
    // without rotation, an anchor at x = 3 and a comOffset of x = 1 give x = 2.
    const btTransform frameInA = a->comOffset.inverse() * jointInObject;
    const btTransform jointWorld = a->object->getWorldTransform() * frameInA;
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
    if (b) {
        // The same world frame seen from the other body, so both ends coincide at the start and
        // every axis begins at 0.
        const btTransform frameInB = b->object->getWorldTransform().inverse() * jointWorld;
        constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*a->body, *b->body, frameInA, frameInB);
    } else {
        // Bullet's fixed body sits at the world origin, so the world frame serves as its local
        // one.
        constraint = std::make_unique<btGeneric6DofSpring2Constraint>(
            *a->body, btTypedConstraint::getFixedBody(), frameInA, jointWorld);
    }
    // Bullet numbers the axes 0 to 2 linear and 3 to 5 angular. Angular limits are authored in
    // degrees and converted: 90 becomes about 1.571.
    for (int axis = 0; axis < 6; ++axis) {
        const JointAxis& limits = axis < 3 ? settings.linear[axis] : settings.angular[axis - 3];
        const float scale = axis < 3 ? 1.0f : glm::pi<float>() / 180.0f;
        switch (limits.motion) {
            case AxisMotion::Locked: constraint->setLimit(axis, 0.0f, 0.0f); break;
            case AxisMotion::Limited:
                // Sorted because Bullet reads a lower limit above the upper one as a free axis, so
                // limits entered the wrong way round would hold nothing.
                constraint->setLimit(axis, std::min(limits.lower, limits.upper) * scale,
                                     std::max(limits.lower, limits.upper) * scale);
                break;
            case AxisMotion::Free: constraint->setLimit(axis, 1.0f, -1.0f); break;
        }
        if (limits.spring > 0.0f && limits.motion != AxisMotion::Locked) {
            constraint->enableSpring(axis, true);
            constraint->setStiffness(axis, limits.spring);
            constraint->setDamping(axis, limits.damper);
            // Zero is the pose at the time of joining, so that is where the spring pulls.
            constraint->setEquilibriumPoint(axis, 0.0f);
        }
    }

    std::uint32_t index;
    if (!im.freeJointSlots.empty()) {
        index = im.freeJointSlots.back();
        im.freeJointSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(im.joints.size());
        im.joints.emplace_back();
        im.jointGenerations.push_back(0);
    }
    std::uint32_t generation = ++im.jointGenerations[index];
    if (generation == 0) generation = ++im.jointGenerations[index];
    auto record = std::make_unique<JointRecord>();
    record->handle = SimHandle{index, generation};
    record->bodyA = a->handle;
    record->bodyB = b ? b->handle : SimHandle{};
    record->constraint = std::move(constraint);
    // The true switches off collisions between the two joined bodies.
    im.world->addConstraint(record->constraint.get(), true);
    // Each body lists its joints so that removeObject() can take them down before the body goes.
    a->joints.push_back(record->handle);
    if (b) b->joints.push_back(record->handle);
    a->body->activate(true);
    im.joints[index] = std::move(record);
    return SimHandle{index, generation};
}

void PhysicsSimulation::removeJoint(SimHandle handle) {
    Impl& im = *impl_;
    if (!jointAlive(handle)) return;
    JointRecord& joint = *im.joints[handle.index];
    im.world->removeConstraint(joint.constraint.get());
    // Both sides are woken, because a sleeping body may have been held up by the joint alone. For
    // a joint to the world, the empty bodyB finds no record and is passed over.
    for (SimHandle side : {joint.bodyA, joint.bodyB}) {
        if (ObjectRecord* body = im.find(side)) {
            std::erase(body->joints, handle);
            body->object->activate(true);
        }
    }
    im.joints[handle.index].reset();
    im.freeJointSlots.push_back(handle.index);
}

bool PhysicsSimulation::jointAlive(SimHandle handle) const {
    const Impl& im = *impl_;
    // Joints have slots and generations of their own, so a joint's handle means nothing to alive()
    // and an object's handle nothing here.
    return handle && handle.index < im.joints.size() && im.joints[handle.index] &&
           im.joints[handle.index]->handle.generation == handle.generation;
}

// --- stepping -------------------------------------------------------------------------------

void PhysicsSimulation::step() {
    Impl& im = *impl_;
    btAlignedObjectArray<btRigidBody*>& moving = im.world->movingBodies();
    for (int i = 0; i < moving.size(); ++i) {
        ObjectRecord* record = recordOf(moving[i]);
        if (!record) continue;
        if (record->hasTarget) {
            // Only the world frame moves to the target; Bullet derives the body's velocity for
            // this step from the interpolation frame it left behind, so contacts are carried.
            record->object->setWorldTransform(record->target * record->comOffset);
        }
        // Kept here because the solver overwrites the velocity during the step.
        record->preStepVelocity = record->body->getLinearVelocity();
    }
    // Called before the step so that triggers overlap at their owners' targets, and again after
    // it, when dynamic owners have moved.
    im.followOwners();
    // With 0 as the substep limit Bullet advances by exactly the time given, in one step, and
    // neither saves up a remainder nor interpolates poses.
    im.world->stepSimulation(im.settings.fixedStep, 0, im.settings.fixedStep);
    for (int i = 0; i < moving.size(); ++i) {
        // A target lasts for one step, so a kinematic body that gets no new one stands still. It
        // is cleared before the second followOwners(), which then reads the poses actually
        // reached.
        if (ObjectRecord* record = recordOf(moving[i])) record->hasTarget = false;
    }
    im.followOwners();
    ++im.stepCount;
    im.collectPairs();
}

// Both getters return references to the simulation's own buffers; copy what has to outlast further
// changes.
const std::vector<PairEvent>& PhysicsSimulation::events() const { return impl_->events; }
const std::vector<ContactPointData>& PhysicsSimulation::eventPoints() const { return impl_->eventPoints; }

void PhysicsSimulation::forgetShape(std::uint32_t shapeId, std::vector<PairEvent>* exits) {
    // The shape can be on either side of a pair, so both ids are compared.
    impl_->endPairsWhere([shapeId](const PairRecord& pair) { return pair.shapeA == shapeId || pair.shapeB == shapeId; },
                         exits);
}

}  // namespace engine
