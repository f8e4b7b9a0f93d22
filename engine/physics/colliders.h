#pragma once
// The collider shapes: box, sphere, capsule and mesh.

#include "engine/core/fields.h"
#include "engine/physics/collider.h"

namespace engine {

// A round collider thinner than this is a fault of its content: Bullet gives a sphere of radius 0
// no contacts, and the object would fall through everything.
inline constexpr double kMinColliderRadius = 0.001;

// Each edge follows its own axis: size (1, 1, 1) at scale (2, 1, 3) gives 2 by 1 by 3.
class BoxCollider : public Collider {
public:
    glm::vec3 size{1.0f};  // edge lengths in the object's frame
    // Collider has no list of its own, so every shape repeats the three common fields. The limits
    // belong to the list; code that writes a member directly is not held to them.
    static constexpr auto fields() {
        return std::tuple{field("isTrigger", &BoxCollider::isTrigger), field("material", &BoxCollider::material),
                          field("center", &BoxCollider::center), field("size", &BoxCollider::size).atLeast(0)};
    }
    void describe(ShapeSettings& shape, const glm::vec3& scale) const override;
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    static constexpr auto fields() {
        return std::tuple{field("isTrigger", &SphereCollider::isTrigger), field("material", &SphereCollider::material),
                          field("center", &SphereCollider::center), field("radius", &SphereCollider::radius).atLeast(kMinColliderRadius)};
    }
    void describe(ShapeSettings& shape, const glm::vec3& scale) const override;
};

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;  // whole length, caps included
    int direction = 1;    // axis: 0 = x, 1 = y, 2 = z
    static constexpr auto fields() {
        return std::tuple{field("isTrigger", &CapsuleCollider::isTrigger),
                          field("material", &CapsuleCollider::material), field("center", &CapsuleCollider::center),
                          field("radius", &CapsuleCollider::radius).atLeast(kMinColliderRadius), field("height", &CapsuleCollider::height).atLeast(0),
                          field("direction", &CapsuleCollider::direction).range(0, 2)};
    }
    void describe(ShapeSettings& shape, const glm::vec3& scale) const override;
};

// A triangle mesh (static or kinematic pieces) or, with `convex`, its hull (any body).
class MeshCollider : public Collider {
public:
    // May be null; describe() passes it on unchanged.
    std::shared_ptr<CollisionMesh> mesh;
    // Has no setter, so call markChanged() after switching it.
    bool convex = false;
    static constexpr auto fields() {
        return std::tuple{field("isTrigger", &MeshCollider::isTrigger), field("material", &MeshCollider::material),
                          field("center", &MeshCollider::center), field("mesh", &MeshCollider::mesh),
                          field("convex", &MeshCollider::convex)};
    }
    void setMesh(std::shared_ptr<CollisionMesh> newMesh);
    void describe(ShapeSettings& shape, const glm::vec3& scale) const override;
};

}  // namespace engine
