/*
 * Keeps the Bullet simulation in agreement with the scene's colliders, rigid bodies and joints,
 * and carries results back. Changes only mark components dirty; syncTransforms later rebuilds what
 * is dirty, bodies first, then colliders without a body, then joints. Components hold simulation
 * handles plus stamps of the transform change count, scale and layer they were built from, and
 * those stamps decide what must be placed again. A step runs as beforeSimulation, simulate,
 * afterSimulation: sync, step and read-back of poses, then contact and trigger hooks. Hooks may
 * call back in and change the registered lists, so builds walk copies and settle their state
 * before delivering exits.
 */
#include "engine/physics/physics_world.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/outermost_pass.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/configurable_joint.h"
#include "engine/physics/contact.h"
#include "engine/physics/rigidbody.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>
#include <iostream>

namespace engine {

// Each bad value is reported in `problems` and skipped, so the result is usable whatever the
// section holds. A step that is zero, negative or NaN fails the comparison and leaves the default
// of 0.02.
SimulationSettings parsePhysicsSettings(const Json& section, float fixedStep, std::vector<std::string>& problems) {
    SimulationSettings settings;
    if (fixedStep > 0.0f) settings.fixedStep = fixedStep;
    if (!section.is_object()) return settings;
    if (auto gravity = section.find("gravity"); gravity != section.end()) {
        bool ok = gravity->is_array() && gravity->size() == 3;
        // The loop condition tests `ok` first, so an array of the wrong size is never indexed and
        // the first bad element ends the check.
        for (std::size_t i = 0; ok && i < 3; ++i) ok = (*gravity)[i].is_number() && std::isfinite((*gravity)[i].get<double>());
        if (ok) {
            settings.gravity = {(*gravity)[0].get<float>(), (*gravity)[1].get<float>(), (*gravity)[2].get<float>()};
        } else {
            problems.push_back("project.json: /physics/gravity: expected an array of 3 numbers; using (0, -9.81, 0)");
        }
    }
    if (auto matrix = section.find("collisionMatrix"); matrix != section.end()) {
        if (!matrix->is_array()) {
            problems.push_back("project.json: /physics/collisionMatrix: expected an array of [layer, layer] pairs");
            // Gravity has been read by now, so returning here loses only the matrix.
            return settings;
        }
        for (std::size_t i = 0; i < matrix->size(); ++i) {
            const Json& pair = (*matrix)[i];
            // The tests run left to right: size before indexing, integer type before conversion.
            // [0, 31] passes; [3, 32], [3] and [1.5, 2] are reported with their index and skipped,
            // while the other entries still count.
            const bool ok = pair.is_array() && pair.size() == 2 && pair[0].is_number_integer() &&
                            pair[1].is_number_integer() && pair[0].get<int>() >= 0 && pair[0].get<int>() < 32 &&
                            pair[1].get<int>() >= 0 && pair[1].get<int>() < 32;
            if (!ok) {
                problems.push_back("project.json: /physics/collisionMatrix/" + std::to_string(i) +
                                   ": expected [layer, layer] with layers 0 to 31; entry ignored");
                continue;
            }
            // The matrix lists the pairs that do not collide: an entry switches its pair off, and
            // pairs not listed keep the default of CollisionLayers.
            settings.layers.setCollides(pair[0].get<int>(), pair[1].get<int>(), false);
        }
    }
    return settings;
}

namespace {

SimulationSettings settingsOf(Scene& scene) {
    std::vector<std::string> problems;
    const ProjectSettings& project = scene.engine().project();
    SimulationSettings settings = parsePhysicsSettings(project.section("physics"), project.fixedStep, problems);
    for (const std::string& problem : problems) std::cerr << problem << '\n';
    return settings;
}

// Calls `hook` on every behaviour of an object that receives hooks; stops when `keepGoing` fails.
template <class Hook, class KeepGoing>
void forEachBehaviour(GameObject& object, Hook&& hook, KeepGoing&& keepGoing) {
    // By index: a handler may add components to the object.
    for (std::size_t i = 0; i < object.components().size(); ++i) {
        // The list is read afresh on each pass because a hook that adds a component can make the
        // vector reallocate; components added meanwhile are visited too.
        Component& component = *object.components()[i];
        if (!component.isBehaviour()) continue;
        auto& behaviour = static_cast<Behaviour&>(component);
        if (!behaviour.isActiveAndEnabled()) continue;
        hook(behaviour);
        // Asked after every hook, since the hook just run may have disabled or removed one of the
        // colliders the report is about.
        if (!keepGoing()) return;
    }
}

// Whether a report to the object would reach anyone: most pieces a ball touches have no behaviour.
bool hasListener(const GameObject& object) {
    for (const auto& component : object.components()) {
        if (component->isBehaviour() && static_cast<const Behaviour&>(*component).isActiveAndEnabled()) return true;
    }
    return false;
}

// World scales are recomputed from matrices: a turned object's scale wobbles in the last digits.
bool scaleChanged(const glm::vec3& now, const glm::vec3& built) {
    const glm::vec3 difference = glm::abs(now - built);
    // The tolerance is relative to the largest built component but never below 1e-4. Built at (20,
    // 1, 1) it is 0.002, so a y that reads 1.001 causes no rebuild, while 1.01 does.
    const float tolerance = 1e-4f * std::max(1.0f, std::max({std::abs(built.x), std::abs(built.y), std::abs(built.z)}));
    return difference.x > tolerance || difference.y > tolerance || difference.z > tolerance;
}

// A collider's placement in the world. A mirrored object (an odd number of negative scales on
// the way up) has no rotation that describes it; boxes, spheres and capsules look the same
// mirrored through one of their own axes, so the frame flips its x axis to stay a rotation, and a
// mesh takes the flip into its scale.
struct ColliderFrame {
    glm::quat rotation;
    glm::vec3 scale;
};

// Dividing the matrix columns by the scale leaves the bare axes, and negating x turns a mirrored
// set back into a rotation. With scale (2, 3, 4) and determinant -24, the axes come to -24 / (-2 *
// 3 * 4) = 1, which quat_cast can convert. The returned scale is then (-2, 3, 4), so a point
// scaled and rotated with this frame lands where the mirrored object has it. Scales near zero
// return early, as the division would blow up.
ColliderFrame colliderFrame(const Transform& t) {
    const glm::vec3 scale = t.lossyScale();
    const glm::mat3 linear(t.localToWorldMatrix());
    if (glm::determinant(linear) >= 0.0f || std::min({scale.x, scale.y, scale.z}) < 1e-8f) return {t.rotation(), scale};
    const glm::mat3 axes(linear[0] / -scale.x, linear[1] / scale.y, linear[2] / scale.z);
    return {glm::normalize(glm::quat_cast(axes)), {-scale.x, scale.y, scale.z}};
}

// Builds a right-handed frame whose x is the joint axis and whose y is the part of `secondary` at
// right angles to it. An axis of no length falls back to (1, 0, 0).
glm::quat jointFrame(const glm::vec3& axis, const glm::vec3& secondary) {
    glm::vec3 x = glm::length(axis) > 1e-6f ? glm::normalize(axis) : glm::vec3(1, 0, 0);
    glm::vec3 y = secondary - x * glm::dot(secondary, x);
    // When `secondary` is parallel to the axis nothing is left of it, so a world axis not close to
    // x stands in. For axis (0, 1, 0) and secondary (0, 2, 0), |x.y| is 1, so y becomes (1, 0, 0)
    // and z (0, 0, -1).
    if (glm::length(y) < 1e-6f) y = std::abs(x.y) < 0.9f ? glm::vec3(0, 1, 0) - x * x.y : glm::vec3(1, 0, 0) - x * x.x;
    y = glm::normalize(y);
    const glm::vec3 z = glm::cross(x, y);
    return glm::quat_cast(glm::mat3(x, y, z));
}

}  // namespace

PhysicsWorld::PhysicsWorld(Scene& scene) : PhysicsWorld(scene, settingsOf(scene)) {}

PhysicsWorld::PhysicsWorld(Scene& scene, const SimulationSettings& settings)
    : scene_(scene), simulation_(std::make_unique<PhysicsSimulation>(settings)) {
    steppedContact_.points.reserve(16);  // a pair's points over all its manifolds: rarely past eight
    // Each run's scene has a world of its own: its query lists start with room for the
    // autopilot's probe grid and an overlap's hits.
    rayScratch_.reserve(kQueryRoom);
    overlapScratch_.reserve(kQueryRoom);
}

PhysicsWorld::~PhysicsWorld() {
    // Components that outlive the world (they should not) must not reach back into it.
    for (Collider* c : colliders_) c->world_ = nullptr;
    for (Rigidbody* b : bodies_) b->world_ = nullptr;
    for (ConfigurableJoint* j : joints_) j->world_ = nullptr;
}

PhysicsWorld* PhysicsWorld::of(Scene& scene) { return scene.system<PhysicsWorld>(); }

// Being registered is not enough: a collider that is disabled or on an inactive object takes no
// part in reports.
bool PhysicsWorld::live(const Collider* collider) const {
    return collider && collider->world_ == this && collider->isActiveAndEnabled();
}

// --- registration ---------------------------------------------------------------------------

void PhysicsWorld::addCollider(Collider& collider) {
    // Adding twice is harmless. The shape itself is not built here but at the next sync, so
    // several changes in one frame cost one build.
    if (collider.world_ == this) return;
    collider.world_ = this;
    collider.dirty_ = true;
    collider.body_ = nullptr;
    collider.object_ = {};
    // An id is given once and kept when the collider is removed and added again.
    if (collider.shapeId_ == 0) collider.shapeId_ = nextShapeId_++;
    collider.transform().watchPlacement();
    colliders_.push_back(&collider);
    dirty_ = true;
}

// Takes a collider out of whatever it was built into and appends the ended pairs to `exits` for
// the caller to deliver. A solid part shares its body's object, so the handles are equal and the
// body must be rebuilt without it; a static collider or a trigger has an object of its own, which
// is removed whole.
void PhysicsWorld::detachCollider(Collider& collider, std::vector<PairEvent>& exits) {
    if (!collider.object_) return;
    Rigidbody* body = collider.body_;
    if (body && collider.object_ == body->handle_) {
        // A solid part of a body: end its pairs now and rebuild the body without it.
        simulation_->forgetShape(collider.shapeId_, &exits);
        // Cleared before the rebuild: a collider that has just become a trigger of the same body
        // is met again by that rebuild, and must not look as if it still had an old object to
        // leave.
        collider.object_ = {};
        collider.body_ = nullptr;
        body->dirty_ = true;
        dirty_ = true;
        if (body->world_ == this && body->handle_) buildBody(*body);
    } else {
        simulation_->removeObject(collider.object_, &exits);
        collider.object_ = {};
        collider.body_ = nullptr;
    }
}

void PhysicsWorld::removeCollider(Collider& collider) {
    if (collider.world_ != this) return;
    std::erase(colliders_, &collider);
    collider.world_ = nullptr;  // so a rebuild of its body leaves it out
    std::vector<PairEvent> exits;
    detachCollider(collider, exits);
    // Delivered last, when the collider is off the lists and its handle is cleared. It no longer
    // counts as live, so only the other side of each pair is told.
    deliverAll(exits);
}

void PhysicsWorld::colliderChanged(Collider& collider) {
    collider.dirty_ = true;
    dirty_ = true;
}

void PhysicsWorld::addBody(Rigidbody& body) {
    if (body.world_ == this) return;
    body.world_ = this;
    body.dirty_ = true;
    body.handle_ = {};
    body.transform().watchPlacement();
    bodies_.push_back(&body);
    // Colliders below it that were static (or on a parent body) now belong to it.
    for (Collider* c : body.gameObject().getComponentsInChildren<Collider>()) {
        // Marking them is enough: syncTransforms passes the mark on to the nearest body, which is
        // now this one if no other lies between.
        if (c->world_ == this) c->dirty_ = true;
    }
    dirty_ = true;
    // buildJoint gives up on a joint whose object has no registered body, so joints that were
    // added before this body get their chance now.
    for (ConfigurableJoint* j : joints_) {
        if (&j->gameObject() == &body.gameObject()) jointChanged(*j);
    }
}

void PhysicsWorld::removeBody(Rigidbody& body) {
    if (body.world_ != this) return;
    std::erase(bodies_, &body);
    // Cleared first so that nearestBody skips this body when its colliders look for a new owner.
    body.world_ = nullptr;
    std::vector<PairEvent> exits;
    if (body.handle_) simulation_->removeObject(body.handle_, &exits);
    body.handle_ = {};
    for (Collider* c : colliders_) {
        if (c->body_ != &body) continue;
        // Its riders went with the body; colliders left enabled become static (or join a parent body).
        c->object_ = {};
        c->body_ = nullptr;
        c->dirty_ = true;
        dirty_ = true;
    }
    // Removing an object also removes its joints in the simulation, so the handles are only
    // forgotten here. addBody queues these joints again if a body returns.
    for (ConfigurableJoint* j : joints_) {
        if (&j->gameObject() == &body.gameObject()) j->joint_ = {};
    }
    deliverAll(exits);
}

void PhysicsWorld::bodyChanged(Rigidbody& body) {
    body.dirty_ = true;
    dirty_ = true;
}

// Lets a joint be built before its body had its turn in the sync. Returns an empty handle for a
// body that is not registered here.
SimHandle PhysicsWorld::ensureBody(Rigidbody& body) {
    if (body.world_ != this) return {};
    if (!body.handle_ || !simulation_->alive(body.handle_)) buildBody(body);
    return body.handle_;
}

// Only queued: the joint holds the relative pose its bodies have at creation, so it is made at the
// end of a sync, once they are built and placed.
void PhysicsWorld::addJoint(ConfigurableJoint& joint) {
    if (joint.world_ == this) return;
    joint.world_ = this;
    joint.dirty_ = true;
    joints_.push_back(&joint);
    jointsDirty_ = true;
}

void PhysicsWorld::removeJoint(ConfigurableJoint& joint) {
    if (joint.world_ != this) return;
    std::erase(joints_, &joint);
    joint.world_ = nullptr;
    if (joint.joint_) simulation_->removeJoint(joint.joint_);
    joint.joint_ = {};
}

void PhysicsWorld::jointChanged(ConfigurableJoint& joint) {
    joint.dirty_ = true;
    jointsDirty_ = true;
}

// --- building -------------------------------------------------------------------------------

Rigidbody* PhysicsWorld::nearestBody(const Collider& collider) const {
    // Starts at the collider's own object, so a body there wins over one on a parent. Bodies not
    // registered with this world are passed over and the search goes on upwards.
    for (const GameObject* o = &collider.gameObject(); o; o = o->parent()) {
        for (const auto& component : o->components()) {
            auto* body = dynamic_cast<Rigidbody*>(component.get());
            if (body && body->world_ == this) return body;
        }
    }
    return nullptr;
}

// Describes a collider as a shape in the frame of the object that will hold it. Solid parts are
// expressed relative to their body; with a null body, as for statics and triggers, the object
// itself sits at the collider's transform and only the centre offset remains.
ShapeSettings PhysicsWorld::shapeFor(const Collider& collider, const Rigidbody* body) const {
    ShapeSettings shape;
    const Transform& t = collider.transform();
    const ColliderFrame frame = colliderFrame(t);
    const glm::vec3& scale = frame.scale;
    collider.describe(shape, scale);
    shape.material = collider.material ? collider.material->properties : MaterialProperties{};
    shape.layer = collider.gameObject().layer();
    shape.id = collider.shapeId_;
    shape.user = const_cast<Collider*>(&collider);
    glm::vec3 position = t.position();
    glm::quat rotation = frame.rotation;
    if (body && !collider.isTrigger) {
        // Pose in the body's frame.
        const glm::quat inverse = glm::inverse(body->transform().rotation());
        position = inverse * (position - body->transform().position());
        rotation = inverse * rotation;
    } else {
        position = glm::vec3(0.0f);
        rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
    // The centre is in the collider's local units, so it is scaled before it is turned. For an
    // unrotated body at (5, 0, 0) and a collider at (7, 0, 0) with scale 2 and centre (0, 1, 0),
    // the shape sits at (2, 0, 0) + (0, 2, 0) = (2, 2, 0).
    shape.position = position + rotation * (collider.center * scale);
    shape.rotation = rotation;
    return shape;
}

// Builds or refreshes a body with all colliders whose nearest body it is: solid ones become shapes
// of one object, each trigger an object attached to it. Colliders first leave the objects they
// were in, which can rebuild another body from inside this call. Exits from all these steps gather
// in a local list and are delivered at the end.
void PhysicsWorld::buildBody(Rigidbody& body) {
    std::vector<PairEvent> exits;
    Transform& t = body.transform();
    // The outermost build keeps its lists from build to build; a build from inside it (a collider
    // taken from another body rebuilds that body) makes its own.
    BodyBuildLists nested;
    const OutermostPass pass(buildingBody_);
    BodyBuildLists& lists = pass.outermost() ? bodyBuildLists_ : nested;
    std::vector<Collider*>& found = lists.found;
    std::vector<Collider*>& solid = lists.solid;
    std::vector<Collider*>& triggers = lists.triggers;
    body.gameObject().getComponentsInChildren<Collider>(found);
    solid.clear();
    triggers.clear();
    for (Collider* c : found) {
        // The search below the object also finds colliders of bodies further down; those belong to
        // the nearer body.
        if (c->world_ != this || nearestBody(*c) != &body) continue;
        (c->isTrigger ? triggers : solid).push_back(c);
    }
    // Colliders that were static or parts of another body leave their old objects first.
    for (Collider* c : solid) {
        if (c->object_ && c->object_ != body.handle_) detachCollider(*c, exits);
    }
    for (Collider* c : triggers) {
        // A trigger can keep its object only if it was already built as a trigger of this same
        // body; otherwise it starts anew.
        if (c->object_ && (c->body_ != &body || c->builtTrigger_ != true)) detachCollider(*c, exits);
    }

    std::vector<ShapeSettings>& shapes = lists.shapes;
    shapes.clear();
    for (Collider* c : solid) shapes.push_back(shapeFor(*c, &body));
    const BodyMotion motion = body.isKinematic ? BodyMotion::Kinematic : BodyMotion::Dynamic;
    // A live object is updated in place rather than created again, which keeps its handle,
    // velocity and joints.
    if (!body.handle_ || !simulation_->alive(body.handle_)) {
        BodySettings settings;
        settings.motion = motion;
        settings.mass = body.mass;
        settings.drag = body.drag;
        settings.angularDrag = body.angularDrag;
        settings.useGravity = body.useGravity;
        settings.position = t.position();
        settings.rotation = t.rotation();
        settings.layer = body.gameObject().layer();
        settings.shapes = shapes;
        settings.user = &body;
        body.handle_ = simulation_->createObject(settings);
    } else {
        simulation_->setShapes(body.handle_, shapes, &exits);
        simulation_->setMotion(body.handle_, motion);
        simulation_->setMass(body.handle_, body.mass);
        simulation_->setDrag(body.handle_, body.drag, body.angularDrag);
        simulation_->setUseGravity(body.handle_, body.useGravity);
        simulation_->setLayer(body.handle_, body.gameObject().layer());
        // Without carryTarget the placement cancels a pending kinematic move, unlike the one in
        // walkPlacements.
        simulation_->setPose(body.handle_, t.position(), t.rotation());
    }
    // These stamps record what the build has used; without them the next walk would take the same
    // placement for a new change.
    body.syncedChange_ = t.changeCount();
    body.syncedScale_ = t.lossyScale();
    body.syncedLayer_ = body.gameObject().layer();
    body.dirty_ = false;
    for (Collider* c : solid) {
        c->object_ = body.handle_;
        c->body_ = &body;
        c->builtTrigger_ = false;
        c->dirty_ = false;
    }
    for (Collider* c : triggers) {
        // No body is passed, as a trigger is placed in world space by its own object. Its settings
        // name the body's handle, so the body has to be created before this loop.
        ShapeSettings shape = shapeFor(*c, nullptr);
        const Transform& ct = c->transform();
        if (c->object_ && simulation_->alive(c->object_)) {
            simulation_->setShapes(c->object_, std::span(&shape, 1), &exits);
            simulation_->setPose(c->object_, ct.position(), colliderFrame(ct).rotation);
        } else {
            BodySettings settings;
            settings.trigger = true;
            settings.position = ct.position();
            settings.rotation = colliderFrame(ct).rotation;
            settings.layer = c->gameObject().layer();
            settings.shapes = std::span(&shape, 1);
            settings.attachedTo = body.handle_;
            settings.user = c;
            c->object_ = simulation_->createObject(settings);
        }
        c->body_ = &body;
        c->builtTrigger_ = true;
        c->syncedChange_ = ct.changeCount();
        c->syncedScale_ = ct.lossyScale();
        c->syncedLayer_ = c->gameObject().layer();
        c->dirty_ = false;
    }
    // Hooks run from here, so handles, stamps and dirty flags are settled first and a mark set by
    // a hook survives. `pass` is still held, so a build started by a hook does not touch the lists
    // in use.
    deliverAll(exits);
}

// Builds a collider that no body owns, solid or trigger, as an object of its own.
void PhysicsWorld::buildStatic(Collider& collider) {
    std::vector<PairEvent> exits;
    // Being a trigger is fixed when an object is created, and a former part of a body has no
    // object to itself; in both cases the collider leaves its old object. Otherwise the object is
    // reused.
    if (collider.object_ && (collider.body_ || collider.builtTrigger_ != collider.isTrigger)) {
        detachCollider(collider, exits);
    }
    const Transform& t = collider.transform();
    ShapeSettings shape = shapeFor(collider, nullptr);
    if (collider.object_ && simulation_->alive(collider.object_)) {
        simulation_->setShapes(collider.object_, std::span(&shape, 1), &exits);
        simulation_->setLayer(collider.object_, collider.gameObject().layer());
        simulation_->setPose(collider.object_, t.position(), colliderFrame(t).rotation);
    } else {
        BodySettings settings;
        settings.motion = BodyMotion::Static;
        settings.trigger = collider.isTrigger;
        settings.position = t.position();
        settings.rotation = colliderFrame(t).rotation;
        settings.layer = collider.gameObject().layer();
        settings.shapes = std::span(&shape, 1);
        settings.user = &collider;
        collider.object_ = simulation_->createObject(settings);
    }
    collider.body_ = nullptr;
    collider.builtTrigger_ = collider.isTrigger;
    collider.syncedChange_ = t.changeCount();
    collider.syncedScale_ = t.lossyScale();
    collider.syncedLayer_ = collider.gameObject().layer();
    collider.dirty_ = false;
    deliverAll(exits);
}

// Always replaces the old joint, so the pose the bodies have now becomes the one it holds. The
// dirty flag is cleared even if a body is missing; addBody or jointChanged must queue the joint
// again.
void PhysicsWorld::buildJoint(ConfigurableJoint& joint) {
    joint.dirty_ = false;
    if (joint.joint_) simulation_->removeJoint(joint.joint_);
    joint.joint_ = {};
    Rigidbody* own = joint.gameObject().getComponent<Rigidbody>();
    if (!own || own->world_ != this) return;
    JointSettings settings;
    settings.bodyA = ensureBody(*own);
    if (Rigidbody* other = joint.connectedBody.get()) {
        if (other->world_ != this) return;
        settings.bodyB = ensureBody(*other);
    }
    // Simulation bodies carry position and rotation but no scale, so the scale goes into the
    // anchor: (0, 1, 0) on an object scaled by 2 becomes (0, 2, 0).
    settings.anchor = joint.anchor * own->transform().lossyScale();
    settings.axes = jointFrame(joint.axis, joint.secondaryAxis);
    for (int i = 0; i < 3; ++i) {
        for (int angular = 0; angular < 2; ++angular) {
            const JointAxisSettings& from = angular ? joint.angular[i] : joint.linear[i];
            JointAxis& to = angular ? settings.angular[i] : settings.linear[i];
            // The component holds a plain int, so it is clamped before the cast: -1 becomes 0 and
            // 5 becomes 2.
            to.motion = static_cast<AxisMotion>(std::clamp(from.motion, 0, 2));
            to.lower = from.lower;
            to.upper = from.upper;
            to.spring = std::max(from.spring, 0.0f);
            to.damper = std::max(from.damper, 0.0f);
        }
    }
    joint.joint_ = simulation_->createJoint(settings);
}

// --- the step -------------------------------------------------------------------------------

void PhysicsWorld::syncForQuery() {
    // Lets a run of queries between changes skip the sync. The counters cover every watched
    // transform and object, not just this scene's, so a change elsewhere costs a needless walk but
    // never a missed one.
    if (everSynced_ && !dirty_ && !jointsDirty_ && syncedTransformChanges_ == Transform::watchedChangesEverywhere() &&
        syncedLayerChanges_ == GameObject::layerChangesEverywhere())
        return;
    syncTransforms();
}

void PhysicsWorld::syncTransforms() {
    if (dirty_) {
        // Cleared before building, so that a mark set by a hook during the builds is seen by the
        // check further down.
        dirty_ = false;
        for (Collider* c : colliders_) {
            if (!c->dirty_) continue;
            // A collider below a body is built by that body. buildBody clears the collider's own
            // flag, which leaves the second loop with the colliders that have no body; the bodies
            // must therefore go first.
            if (Rigidbody* body = nearestBody(*c)) body->dirty_ = true;
        }
        // Building may deliver exit reports whose handlers change the lists: walk copies. The
        // outermost sync copies into lists that keep their capacity; a sync from inside a
        // handler (a query) makes its own.
        const bool outermost = !building_;
        building_ = true;
        std::vector<Rigidbody*> nestedBodies;
        std::vector<Collider*> nestedColliders;
        std::vector<Rigidbody*>& bodies = outermost ? bodiesToBuild_ : nestedBodies;
        std::vector<Collider*>& colliders = outermost ? collidersToBuild_ : nestedColliders;
        bodies.assign(bodies_.begin(), bodies_.end());
        colliders.assign(colliders_.begin(), colliders_.end());
        // A body or collider seen for the first time is built into the simulation: the step
        // builds (counted apart from steady steps); one rebuilt for a new size is not.
        bool madeNew = false;
        for (Rigidbody* body : bodies) {
            // Checked again for each entry because a hook from an earlier build may have
            // unregistered it, or it may have been rebuilt already from inside another build.
            if (body->world_ != this || !body->dirty_) continue;
            madeNew = madeNew || !body->handle_;
            buildBody(*body);
        }
        for (Collider* c : colliders) {
            if (c->world_ != this || !c->dirty_) continue;
            madeNew = madeNew || !c->object_;
            buildStatic(*c);
        }
        if (madeNew && scene_.engine().time().inPhysicsStep()) scene_.engine().noteStepBuilds();
        if (outermost) building_ = false;
    }
    // Every body and collider is where the last walk (or the read-back after a step) left it
    // while nothing watched has moved and no layer changed since: the walk would find nothing.
    // Counted before the walk, which moves no transform.
    const std::uint64_t transformChanges = Transform::watchedChangesEverywhere();
    const std::uint64_t layerChanges = GameObject::layerChangesEverywhere();
    const bool walk = !everSynced_ || transformChanges != syncedTransformChanges_ || layerChanges != syncedLayerChanges_;
    syncedTransformChanges_ = transformChanges;
    syncedLayerChanges_ = layerChanges;
    everSynced_ = true;
    if (walk) walkPlacements();
    // The nested call also picks up marks left by hooks. A rebuild stamps the new scale, so the
    // same change does not come round again.
    if (dirty_) syncTransforms();  // scale changes the walk found
    if (jointsDirty_) {
        jointsDirty_ = false;
        // Walks a copy because buildJoint can build a body, whose exit hooks may add or remove
        // joints. Bodies and placements are done by now, so each joint starts from current poses.
        for (ConfigurableJoint* joint : std::vector<ConfigurableJoint*>(joints_)) {
            if (joint->world_ == this && joint->dirty_) buildJoint(*joint);
        }
    }
}

// Compares each built object with its stamps and passes on what moved. A pose or layer change goes
// straight to the simulation; a new scale needs new shapes, so it only marks the item and leaves
// the stamp for the rebuild to renew.
void PhysicsWorld::walkPlacements() {
    for (Rigidbody* body : bodies_) {
        if (!body->handle_) continue;
        const Transform& t = body->transform();
        if (t.changeCount() != body->syncedChange_) {
            const glm::vec3 scale = t.lossyScale();
            if (scaleChanged(scale, body->syncedScale_)) {
                body->dirty_ = true;
                dirty_ = true;
            } else {
                // A kinematic body may have a move pending, and carryTarget shifts that target by
                // the same displacement instead of dropping it.
                simulation_->setPose(body->handle_, t.position(), t.rotation(), true);
                body->syncedChange_ = t.changeCount();
            }
        }
        if (body->gameObject().layer() != body->syncedLayer_) {
            body->syncedLayer_ = body->gameObject().layer();
            simulation_->setLayer(body->handle_, body->syncedLayer_);
        }
    }
    for (Collider* c : colliders_) {
        // Solid parts of a body have no object of their own to place; the loop above handles them
        // through the body.
        if (!c->object_ || (c->body_ && !c->builtTrigger_)) continue;
        const Transform& t = c->transform();
        if (t.changeCount() != c->syncedChange_) {
            if (scaleChanged(t.lossyScale(), c->syncedScale_)) {
                c->dirty_ = true;
                dirty_ = true;
            } else if (!c->body_) {
                simulation_->setPose(c->object_, t.position(), colliderFrame(t).rotation);
                c->syncedChange_ = t.changeCount();
            } else {
                c->syncedChange_ = t.changeCount();
            }
        }
        if (c->gameObject().layer() != c->syncedLayer_) {
            c->syncedLayer_ = c->gameObject().layer();
            simulation_->setLayer(c->object_, c->syncedLayer_);
        }
    }
}

void PhysicsWorld::beforeSimulation(float step) {
    // A step of zero or less is ignored, and differences within 1e-7 count as rounding.
    if (step > 0.0f && std::abs(step - simulation_->fixedStep()) > 1e-7f) simulation_->setFixedStep(step);
    syncTransforms();
}

void PhysicsWorld::simulate(float) {
    simulation_->step();
    // When nothing watched moved since the walk before the step and each body placed here moves
    // no other watched transform (no collider or body below it), everything is where the next
    // walk would find it: that walk is skipped.
    bool inStep = everSynced_ && syncedTransformChanges_ == Transform::watchedChangesEverywhere();
    for (Rigidbody* body : bodies_) {
        if (!body->handle_) continue;
        const bool kinematicMoved = body->moved_;
        body->moved_ = false;
        glm::vec3 position;
        glm::quat rotation;
        // A kinematic body is read back only if its move flag was set since the last step, a
        // dynamic one only while awake, so resting bodies leave their transforms and the change
        // counter alone.
        const bool placed = body->isKinematic ? kinematicMoved && simulation_->pose(body->handle_, position, rotation)
                                              : simulation_->awakePose(body->handle_, position, rotation);
        if (!placed) continue;
        Transform& t = body->transform();
        const std::uint64_t before = Transform::watchedChangesEverywhere();
        t.setPositionAndRotation(position, rotation);
        // Marks the pose as coming from the simulation; otherwise the next walk would send it back
        // as a teleport.
        body->syncedChange_ = t.changeCount();
        // Placing this body should count as exactly one change. If a watched child moves along,
        // the counter goes from 100 to 102, say, and the next walk is not skipped.
        inStep = inStep && Transform::watchedChangesEverywhere() == before + 1;
    }
    if (inStep) syncedTransformChanges_ = Transform::watchedChangesEverywhere();
}

void PhysicsWorld::afterSimulation(float) {
    const std::vector<PairEvent>& events = simulation_->events();
    const ContactPointData* points = simulation_->eventPoints().data();
    // Hooks called here may remove or rebuild colliders; the exits of that are collected in
    // separate lists and delivered at once, not added to this one.
    for (std::size_t i = 0; i < events.size(); ++i) deliver(events[i], points, false);
}

// --- reports --------------------------------------------------------------------------------

void PhysicsWorld::deliverAll(const std::vector<PairEvent>& events) {
    // Exits from a removal are delivered without contact points, hence the null.
    for (const PairEvent& event : events) deliver(event, nullptr, true);
}

// Tells both colliders of a pair about one event, A first. Each side is checked again before every
// hook, because any hook may disable or remove either collider.
void PhysicsWorld::deliver(const PairEvent& event, const ContactPointData* points, bool fromRemoval) {
    Collider* a = colliderOf(event.userA);
    Collider* b = colliderOf(event.userB);
    if (!a || !b) return;
    // From a removal, one side is going away: only the live side hears of it.
    if (!fromRemoval && (!live(a) || !live(b))) return;

    auto send = [&](Collider& self, Collider& other, bool selfIsA) {
        if (!live(&self)) return;
        auto keepGoing = [&] { return live(&self) && (fromRemoval || live(&other)); };
        GameObject* targets[2] = {&self.gameObject(), nullptr};
        // A report goes to the collider's own object and, if that is a different one, to the
        // object holding its body, so a script beside the Rigidbody hears about contacts of child
        // colliders.
        if (Rigidbody* body = self.body_; body && &body->gameObject() != targets[0]) targets[1] = &body->gameObject();
        // Checked before the contact is filled, which spares copying points nobody would read.
        if (!hasListener(*targets[0]) && (!targets[1] || !hasListener(*targets[1]))) return;
        if (event.trigger) {
            for (GameObject* target : targets) {
                if (!target || !keepGoing()) continue;
                forEachBehaviour(
                    *target,
                    [&](Behaviour& behaviour) {
                        switch (event.phase) {
                            case PairPhase::Enter: behaviour.onTriggerEnter(other); break;
                            case PairPhase::Stay: behaviour.onTriggerStay(other); break;
                            case PairPhase::Exit: behaviour.onTriggerExit(other); break;
                        }
                    },
                    keepGoing);
            }
            return;
        }
        Contact removalContact;
        // The shared contact saves an allocation per report. A hook reading it may remove a
        // collider and so cause an exit report inside this one; that report uses the local
        // contact, which leaves the shared one unchanged.
        Contact& contact = points ? steppedContact_ : removalContact;
        contact.points.clear();
        contact.collider = &other;
        contact.rigidbody = other.body_;
        contact.thisCollider = &self;
        // The event is stored from A's side, so vectors turn round for B: a normal of (0, 1, 0)
        // reaches A as it is and B as (0, -1, 0).
        const float sign = selfIsA ? 1.0f : -1.0f;
        if (points) {
            for (std::uint32_t k = 0; k < event.pointCount; ++k) {
                const ContactPointData& p = points[event.firstPoint + k];
                contact.points.push_back({p.point, p.normal * sign, p.separation});
            }
        }
        contact.impulse = event.impulse * sign;
        // Here A gets the negated value and B the stored one: (0, -3, 0) arrives as (0, 3, 0) at A
        // and as (0, -3, 0) at B.
        contact.relativeVelocity = -event.relativeVelocity * sign;
        for (GameObject* target : targets) {
            if (!target || !keepGoing()) continue;
            forEachBehaviour(
                *target,
                [&](Behaviour& behaviour) {
                    switch (event.phase) {
                        case PairPhase::Enter: behaviour.onContactEnter(contact); break;
                        case PairPhase::Stay: behaviour.onContactStay(contact); break;
                        case PairPhase::Exit: behaviour.onContactExit(contact); break;
                    }
                },
                keepGoing);
        }
    };
    send(*a, *b, true);
    // A's hooks may have ended the pair, in which case B hears nothing of a step event. A removal
    // is still passed on, and `send` itself drops it if B is no longer live.
    if (fromRemoval || (live(a) && live(b))) send(*b, *a, false);
}

}  // namespace engine
