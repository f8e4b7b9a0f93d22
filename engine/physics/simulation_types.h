#pragma once
// Plain settings and result records of the Bullet world wrapper (PhysicsSimulation). No Bullet
// types appear here, so the component layer and tests can use them without Bullet's headers.

#include "engine/physics/material_properties.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace engine {

// How a force, torque or explosion is applied to a body.
enum class ForceMode {
    Force = 0,           // continuous, over one step, divided by mass
    Acceleration = 1,    // continuous, over one step, mass ignored
    Impulse = 2,         // instant change of momentum, divided by mass
    VelocityChange = 3,  // instant change of velocity, mass ignored
};

// Generational handle of a simulated object: stale handles are detected, never dereferenced.
struct SimHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names a live object
    explicit operator bool() const { return generation != 0; }
    bool operator==(const SimHandle&) const = default;
};

// Triangle data shared by every collider that uses the same mesh.
struct CollisionMesh {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle
};

enum class ShapeKind { Box, Sphere, Capsule, TriangleMesh, ConvexMesh };

// One collider shape, placed in its object's frame.
struct ShapeSettings {
    ShapeKind kind = ShapeKind::Box;
    glm::vec3 size{1.0f};           // box: full edge lengths (scale already applied)
    float radius = 0.5f;            // sphere, capsule
    float height = 2.0f;            // capsule: full height including both caps
    int axis = 1;                   // capsule: 0 = x, 1 = y, 2 = z
    std::shared_ptr<const CollisionMesh> mesh;  // triangle and convex meshes
    glm::vec3 meshScale{1.0f};      // scale of mesh vertices
    glm::vec3 position{0.0f};       // pose in the object's frame
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    MaterialProperties material;
    int layer = 0;                  // tested by query layer masks
    std::uint32_t id = 0;           // caller's stable, unique, non-zero id; names the shape in reports
    void* user = nullptr;           // handed back in reports and query hits
};

enum class BodyMotion { Static, Kinematic, Dynamic };

// A simulated object: a static set of shapes, a rigid body, or a trigger volume.
struct BodySettings {
    BodyMotion motion = BodyMotion::Static;
    bool trigger = false;           // detects overlaps only; pushes nothing
    float mass = 1.0f;
    float drag = 0.0f;              // linear drag, 1/s
    float angularDrag = 0.05f;      // angular drag, 1/s
    bool useGravity = true;
    bool automaticCenterOfMass = true;
    glm::vec3 centerOfMass{0.0f};   // in the object's frame, when not automatic
    glm::vec3 position{0.0f};       // the object's frame in world space
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 velocity{0.0f};
    glm::vec3 angularVelocity{0.0f};
    int layer = 0;                  // layer for the collision matrix
    std::span<const ShapeSettings> shapes;  // read while the object is made
    SimHandle attachedTo;           // trigger that rides on this body (its pose is relative to it)
    void* user = nullptr;           // handed back with the object
};

// Motion allowed along one joint axis.
enum class AxisMotion { Locked = 0, Limited = 1, Free = 2 };

// One axis of a joint: limit range and a spring that pulls towards the connected pose.
struct JointAxis {
    AxisMotion motion = AxisMotion::Locked;
    float lower = 0.0f;      // metres for linear axes, degrees for angular axes
    float upper = 0.0f;
    float spring = 0.0f;     // stiffness; 0 = no spring
    float damper = 0.0f;     // damping of the spring
};

// A joint from body A to body B (or to the world when B is empty). Its rest pose is the relative
// pose of the two bodies when the joint is made.
struct JointSettings {
    SimHandle bodyA;
    SimHandle bodyB;
    glm::vec3 anchor{0.0f};                        // in A's object frame
    glm::quat axes{1.0f, 0.0f, 0.0f, 0.0f};        // joint frame orientation in A's object frame
    std::array<JointAxis, 3> linear{};             // along the joint frame's x, y, z
    std::array<JointAxis, 3> angular{};            // about the joint frame's x, y, z
};

// Result of a ray cast or sphere sweep.
struct QueryHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    SimHandle object;
    std::uint32_t shapeId = 0;
    void* shapeUser = nullptr;
    void* objectUser = nullptr;
};

// One point of a touching pair.
struct ContactPointData {
    glm::vec3 point{0.0f};   // on shape B's surface
    glm::vec3 normal{0.0f};  // on B, pointing towards A
    float separation = 0.0f; // negative when overlapping
};

enum class PairPhase { Enter, Stay, Exit };

// A change (or continuation) of a touching collider pair, reported after each step.
struct PairEvent {
    PairPhase phase = PairPhase::Enter;
    bool trigger = false;
    SimHandle objectA, objectB;
    std::uint32_t shapeA = 0, shapeB = 0;
    void* userA = nullptr;   // ShapeSettings::user of each side
    void* userB = nullptr;
    std::uint32_t firstPoint = 0;  // range in PhysicsSimulation::eventPoints()
    std::uint32_t pointCount = 0;
    glm::vec3 impulse{0.0f};       // total impulse the step applied to A (B got the opposite)
    glm::vec3 relativeVelocity{0.0f};  // A's velocity minus B's, before the step
};

}  // namespace engine
