#pragma once
// Rigidbody: makes its object (with the colliders on it and on its children) a simulated body.
// Dynamic bodies fall, collide and take forces; kinematic ones move only where code moves them
// and push what they touch.

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "engine/physics/simulation_types.h"

namespace engine {

class PhysicsWorld;

class Rigidbody : public Behaviour {
public:
    float mass = 1.0f;
    float drag = 0.0f;          // per second
    float angularDrag = 0.05f;  // per second
    bool useGravity = true;
    bool isKinematic = false;

    static constexpr auto fields() {
        return std::tuple{field("mass", &Rigidbody::mass).atLeast(0), field("drag", &Rigidbody::drag).atLeast(0),
                          field("angularDrag", &Rigidbody::angularDrag).atLeast(0), field("useGravity", &Rigidbody::useGravity),
                          field("isKinematic", &Rigidbody::isKinematic)};
    }

    void setMass(float value);
    void setDrag(float value);
    void setAngularDrag(float value);
    void setUseGravity(bool on);
    void setKinematic(bool on);
    // Call after changing an authored field by hand, so the body is rebuilt from it.
    void markChanged();

    // The body's pose; setting it places the body (and its object) directly, without pushing.
    glm::vec3 position() const;
    void setPosition(const glm::vec3& value);
    glm::quat rotation() const;
    void setRotation(const glm::quat& value);
    // Kinematic moves: reached during the next simulation, pushing and carrying what is touched.
    void movePosition(const glm::vec3& target);
    void moveRotation(const glm::quat& target);

    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& value);
    glm::vec3 angularVelocity() const;  // radians per second
    void setAngularVelocity(const glm::vec3& value);
    glm::vec3 worldCenterOfMass() const;

    void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void addTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode = ForceMode::Force);
    // Pushes away from `centre`, full at the centre, nothing at or beyond `radius`; the direction
    // is taken from a centre `upwardsModifier` lower, which lifts the body.
    void addExplosionForce(float force, const glm::vec3& centre, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    void wakeUp();
    void sleep();
    bool isSleeping() const;

    void onEnable() override;
    void onDisable() override;

    // The simulated object, built on first use (tests and the world).
    SimHandle handle() const;

private:
    friend class PhysicsWorld;
    PhysicsWorld* liveWorld() const;

    PhysicsWorld* world_ = nullptr;
    SimHandle handle_;
    std::uint64_t syncedChange_ = 0;
    glm::vec3 syncedScale_{1.0f};
    int syncedLayer_ = 0;
    bool dirty_ = true;
    bool moved_ = false;  // a kinematic move is pending
};

}  // namespace engine
