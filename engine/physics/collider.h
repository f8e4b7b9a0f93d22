#pragma once
// Collider: the shape of an object for physics. With a Rigidbody on the object or a parent it is
// part of that body (children join one compound body); without one it is static. Trigger
// colliders only report overlaps.

#include "engine/core/behaviour.h"
#include "engine/physics/physics_material.h"
#include "engine/physics/simulation_types.h"

#include <memory>

namespace engine {

class PhysicsWorld;
class Rigidbody;

class Collider : public Behaviour {
public:
    bool isTrigger = false;
    std::shared_ptr<PhysicsMaterial> material;  // null: the default surface
    glm::vec3 center{0.0f};                     // in the object's own (scaled) frame

    // The body this collider belongs to, or nullptr when static.
    Rigidbody* attachedRigidbody() const;
    // The shared material, compared by identity.
    const std::shared_ptr<PhysicsMaterial>& sharedMaterial() const { return material; }

    void setTrigger(bool trigger);
    void setMaterial(std::shared_ptr<PhysicsMaterial> newMaterial);
    void setCenter(const glm::vec3& newCenter);
    // Call after changing an authored field by hand, so the physics shape is rebuilt.
    void markChanged();

    void onEnable() override;
    void onDisable() override;

    // The shape in the object's frame, with the object's world scale applied.
    virtual void describe(ShapeSettings& shape, const glm::vec3& scale) const = 0;

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;   // set while registered
    Rigidbody* body_ = nullptr;       // owner body as last built
    SimHandle object_;                // own object (static or trigger), or the body's object
    std::uint32_t shapeId_ = 0;
    std::uint64_t syncedChange_ = 0;
    glm::vec3 syncedScale_{1.0f};
    int syncedLayer_ = 0;
    bool builtTrigger_ = false;
    bool dirty_ = true;
};

}  // namespace engine
