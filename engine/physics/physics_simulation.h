#pragma once
// PhysicsSimulation: one Bullet world behind plain types. It owns the rigid bodies, static shapes,
// trigger volumes and joints, steps them with a fixed step, and after each step lists which
// collider pairs started, kept or stopped touching. The scene-level PhysicsWorld drives one of
// these; tests and benchmarks may use it directly.

#include "engine/physics/collision_layers.h"
#include "engine/physics/simulation_types.h"

#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace engine {

// World-wide values, read from the project's physics settings.
struct SimulationSettings {
    float fixedStep = 0.02f;
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    CollisionLayers layers;
};

class PhysicsSimulation {
public:
    using Settings = SimulationSettings;

    explicit PhysicsSimulation(const Settings& settings = Settings{});
    ~PhysicsSimulation();
    PhysicsSimulation(const PhysicsSimulation&) = delete;
    PhysicsSimulation& operator=(const PhysicsSimulation&) = delete;

    // Length of one step in seconds.
    float fixedStep() const;
    void setFixedStep(float seconds);
    // The layer matrix in use.
    const CollisionLayers& layers() const;

    // Adds an object (static shapes, a rigid body or a trigger volume).
    SimHandle createObject(const BodySettings& settings);
    // Removes an object and its joints; pairs it was part of are appended to `exits` as Exit events,
    // ordered by their shape ids.
    void removeObject(SimHandle object, std::vector<PairEvent>* exits = nullptr);
    // True while the handle names a live object.
    bool alive(SimHandle object) const;
    // Replaces the shapes of an object, keeping its pose, velocity and joints. Pairs of shapes
    // that are gone are appended to `exits`.
    void setShapes(SimHandle object, std::span<const ShapeSettings> shapes,
                   std::vector<PairEvent>* exits = nullptr);
    // Changes a body between dynamic and kinematic (or static).
    void setMotion(SimHandle object, BodyMotion motion);
    BodyMotion motion(SimHandle object) const;
    // Body values; each takes effect from the next step.
    void setMass(SimHandle object, float mass);
    void setDrag(SimHandle object, float drag, float angularDrag);
    void setUseGravity(SimHandle object, bool on);
    void setLayer(SimHandle object, int layer);

    // Places the object's frame at once (a teleport): velocities are kept, nothing is pushed.
    // With `carryTarget` a pending kinematic move is carried along by the same displacement (the
    // whole course shifting under a moving piece); otherwise the placement cancels it.
    void setPose(SimHandle object, const glm::vec3& position, const glm::quat& rotation, bool carryTarget = false);
    // The object's frame in world space; false (the values left as they were) for a handle of no object.
    bool pose(SimHandle object, glm::vec3& position, glm::quat& rotation) const;
    // The same for a body the last step may have moved: false also for a dynamic body asleep.
    bool awakePose(SimHandle object, glm::vec3& position, glm::quat& rotation) const;
    glm::vec3 position(SimHandle object) const;
    glm::quat rotation(SimHandle object) const;
    // The centre of mass in world space.
    glm::vec3 worldCenterOfMass(SimHandle object) const;
    // Kinematic move: the body reaches this pose during the next step, pushing and carrying what
    // it touches. Dynamic bodies are placed instead.
    void movePosition(SimHandle object, const glm::vec3& position);
    void moveRotation(SimHandle object, const glm::quat& rotation);

    glm::vec3 velocity(SimHandle object) const;
    void setVelocity(SimHandle object, const glm::vec3& velocity);
    glm::vec3 angularVelocity(SimHandle object) const;  // radians per second
    void setAngularVelocity(SimHandle object, const glm::vec3& angularVelocity);

    // Forces and torques on dynamic bodies (others ignore them); each wakes the body.
    void addForce(SimHandle object, const glm::vec3& force, ForceMode mode);
    void addTorque(SimHandle object, const glm::vec3& torque, ForceMode mode);
    void addForceAtPosition(SimHandle object, const glm::vec3& force, const glm::vec3& point, ForceMode mode);
    // Push away from `centre` (taken `upwardsModifier` lower for the direction), falling off
    // linearly with the distance of the centre of mass to nothing at `radius` (0 = no fall-off).
    void addExplosionForce(SimHandle object, float force, const glm::vec3& centre, float radius,
                           float upwardsModifier, ForceMode mode);
    void wake(SimHandle object);
    void sleep(SimHandle object);
    bool sleeping(SimHandle object) const;

    // Joins two bodies, holding their present relative pose.
    SimHandle createJoint(const JointSettings& settings);
    void removeJoint(SimHandle joint);
    bool jointAlive(SimHandle joint) const;

    // Ends the pairs of one shape now (its collider is going away): Exit events go to `exits`,
    // ordered by their shape ids.
    void forgetShape(std::uint32_t shapeId, std::vector<PairEvent>* exits);

    // One fixed step: kinematic moves, the Bullet step, then the pair reports.
    void step();
    // Pair reports of the last step: enters and stays in the order Bullet's manifolds came, then
    // the exits ordered by their shape ids (shapeA, then shapeB).
    const std::vector<PairEvent>& events() const;
    // Contact points referred to by events().
    const std::vector<ContactPointData>& eventPoints() const;

    // Nearest hit along a ray, on layers in `layerMask`; triggers only when `hitTriggers`.
    bool raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 std::uint32_t layerMask, bool hitTriggers, QueryHit& hit) const;
    // The nearest hit of each of many rays of one direction and length, from `origins` (empty for
    // a miss): the same hits as one raycast per origin, for one walk of the broadphase. Returns
    // the number of rays that hit.
    int raycastMany(std::span<const glm::vec3> origins, const glm::vec3& direction, float maxDistance,
                    std::uint32_t layerMask, bool hitTriggers, std::span<std::optional<QueryHit>> hits) const;
    // Nearest hit of a sphere swept along a direction.
    bool sphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                    std::uint32_t layerMask, bool hitTriggers, QueryHit& hit) const;
    // Every shape overlapping a sphere (one entry per object and shape).
    void overlapSphere(const glm::vec3& centre, float radius, std::uint32_t layerMask, bool hitTriggers,
                       std::vector<QueryHit>& hits) const;

    // Number of live objects (for tests and statistics).
    std::size_t objectCount() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
