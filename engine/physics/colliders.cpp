/*
 * Links colliders to their scene's physics world and turns their authored sizes into shape
 * settings. Enabling registers a collider with the world, disabling takes it out, and the setters
 * report through markChanged() in between. Each describe() applies the object's scale to its own
 * kind of shape, keeping box edges, radii and heights from going negative.
 */
#include "engine/physics/colliders.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/contact.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

#include <algorithm>
#include <cmath>

namespace engine {

GameObject& Contact::gameObject() const { return collider->gameObject(); }

Rigidbody* Collider::attachedRigidbody() const {
    // Built by the world, the collider knows its body, or that it has none (static): queries ask
    // this for every hit, and the walk up the parents is dear.
    if (world_ && (body_ || (object_ && !dirty_))) return body_;
    // Not built yet or changed since: look up the parents, and count a disabled body as none.
    Rigidbody* body = gameObject().getComponentInParent<Rigidbody>();
    return body && body->isActiveAndEnabled() ? body : nullptr;
}

void Collider::setTrigger(bool trigger) {
    if (isTrigger == trigger) return;
    isTrigger = trigger;
    markChanged();
}

void Collider::setMaterial(std::shared_ptr<PhysicsMaterial> newMaterial) {
    material = std::move(newMaterial);
    markChanged();
}

void Collider::setCenter(const glm::vec3& newCenter) {
    center = newCenter;
    markChanged();
}

void Collider::markChanged() {
    // Outside a world there is nobody to tell; the field simply keeps its new value.
    if (world_) world_->colliderChanged(*this);
}

void Collider::onEnable() {
    if (Scene* s = scene()) {
        if (PhysicsWorld* world = s->system<PhysicsWorld>()) world->addCollider(*this);
    }
}

void Collider::onDisable() {
    // world_ is null if the scene had no physics world on enabling.
    if (world_) world_->removeCollider(*this);
}

namespace {
float largest(float a, float b) { return std::max(std::abs(a), std::abs(b)); }
}  // namespace

void BoxCollider::describe(ShapeSettings& shape, const glm::vec3& scale) const {
    shape.kind = ShapeKind::Box;
    // A mirrored object has negative scale: edge 1 at scale -2 is still 2 long.
    shape.size = glm::abs(size * scale);
}

void SphereCollider::describe(ShapeSettings& shape, const glm::vec3& scale) const {
    shape.kind = ShapeKind::Sphere;
    // A sphere cannot stretch, so the largest scale counts: radius 0.5 at (1, 3, 2) becomes 1.5.
    shape.radius = std::abs(radius) * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
}

void CapsuleCollider::describe(ShapeSettings& shape, const glm::vec3& scale) const {
    shape.kind = ShapeKind::Capsule;
    // The axis indexes the scale below, so it must stay within 0 to 2.
    shape.axis = std::clamp(direction, 0, 2);
    const int a = shape.axis;
    const float across = a == 0 ? largest(scale.y, scale.z) : a == 1 ? largest(scale.x, scale.z) : largest(scale.x, scale.y);
    shape.radius = std::abs(radius) * across;
    // The height never drops below the two caps: radius 0.5 and height 2 along y at scale (3, 1,
    // 1) give radius 1.5 and height 3, a ball.
    shape.height = std::max(std::abs(height * scale[a]), 2.0f * shape.radius);
}

void MeshCollider::setMesh(std::shared_ptr<CollisionMesh> newMesh) {
    mesh = std::move(newMesh);
    markChanged();
}

void MeshCollider::describe(ShapeSettings& shape, const glm::vec3& scale) const {
    shape.kind = convex ? ShapeKind::ConvexMesh : ShapeKind::TriangleMesh;
    shape.mesh = mesh;
    // The mesh is shared between users, so the scale goes beside it, signs included, and the mesh
    // stays as it is.
    shape.meshScale = scale;
}

}  // namespace engine
