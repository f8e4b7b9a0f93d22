#pragma once
// Internal to engine/physics: the Bullet side of PhysicsSimulation. Only the .cpp files of this
// folder include it, so Bullet's headers stay out of the public ones.

#include "engine/physics/physics_simulation.h"

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>

#include <functional>
#include <unordered_map>

namespace engine {

inline btVector3 toBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion toBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline glm::vec3 toGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
inline glm::quat toGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform toBt(const glm::vec3& p, const glm::quat& q) { return btTransform(toBt(q), toBt(p)); }

// What the contact callback and the reports need to know about one shape of an object.
struct ShapeEntry {
    std::uint32_t id = 0;
    void* user = nullptr;
    MaterialProperties material;
    int layer = 0;
    btTransform local;          // in the object's frame
};

// One Bullet collision object and what we keep beside it. Lives on the heap so Bullet's user
// pointer to it stays valid.
struct ObjectRecord {
    SimHandle handle;
    BodyMotion motion = BodyMotion::Static;
    bool trigger = false;
    bool noSolidShape = false;      // a body whose colliders are all triggers
    bool round = false;             // one sphere centred on the body: seam smoothing applies
    int layer = 0;
    void* user = nullptr;
    float mass = 1.0f, drag = 0.0f, angularDrag = 0.05f;
    bool useGravity = true;
    bool automaticCenterOfMass = true;
    glm::vec3 centerOfMass{0.0f};

    std::unique_ptr<btCollisionObject> object;  // a btRigidBody unless trigger
    btRigidBody* body = nullptr;
    btCollisionShape* root = nullptr;
    std::vector<std::unique_ptr<btCollisionShape>> ownedShapes;
    bool compound = false;
    std::vector<ShapeEntry> shapes;
    btTransform comOffset = btTransform::getIdentity();  // Bullet frame in the object's frame
    btVector3 unitInertia{0, 0, 0};                      // principal inertia of a compound per unit mass

    SimHandle attachedTo;                          // riders: the body they follow
    btTransform riderLocal = btTransform::getIdentity();
    std::vector<SimHandle> riders;
    std::vector<SimHandle> joints;

    bool hasTarget = false;
    btTransform target = btTransform::getIdentity();  // kinematic target, object frame
    btVector3 preStepVelocity{0, 0, 0};

    // The shape entry a Bullet child index names.
    const ShapeEntry* shapeAt(int childIndex) const {
        if (shapes.empty()) return nullptr;
        if (!compound || childIndex < 0 || childIndex >= static_cast<int>(shapes.size())) return &shapes[0];
        return &shapes[childIndex];
    }
    int shapeIndexOf(int childIndex) const {
        if (!compound || childIndex < 0 || childIndex >= static_cast<int>(shapes.size())) return 0;
        return childIndex;
    }
    bool centred = true;  // comOffset is the identity
    btTransform objectTransform() const {
        return centred ? object->getWorldTransform() : object->getWorldTransform() * comOffset.inverse();
    }
};

// Bullet's triangle data for one shared mesh, built once per simulation.
struct MeshShapes {
    std::shared_ptr<const CollisionMesh> mesh;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::vector<int> indices;  // validated copy: three in-range vertex indices per triangle
    std::unique_ptr<btBvhTriangleMeshShape> shape;
    std::unique_ptr<btTriangleInfoMap> edgeInfo;
};

struct JointRecord {
    SimHandle handle;
    SimHandle bodyA, bodyB;
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
};

// The state of a touching pair between steps.
struct PairRecord {
    SimHandle objectA, objectB;
    std::uint32_t shapeA = 0, shapeB = 0;
    void* userA = nullptr;
    void* userB = nullptr;
    bool trigger = false;
    std::uint64_t seenStep = 0;
    std::uint32_t eventIndex = 0;
};

class SimulationWorld;

// An object a batch of rays may meet, with its volume in the broadphase's tree.
struct RayCandidate {
    btCollisionObject* object = nullptr;
    btVector3 low, high;
};

struct PhysicsSimulation::Impl {
    explicit Impl(const Settings& settings);
    ~Impl();

    Settings settings;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<SimulationWorld> world;
    std::unique_ptr<btOverlapFilterCallback> filter;

    std::vector<std::unique_ptr<ObjectRecord>> objects;  // slot per index; null when free
    std::vector<std::uint32_t> generations;
    std::vector<std::uint32_t> freeSlots;
    std::size_t liveObjects = 0;
    std::vector<ObjectRecord*> riders;  // triggers that follow a body
    std::vector<std::unique_ptr<JointRecord>> joints;
    std::vector<std::uint32_t> jointGenerations;
    std::vector<std::uint32_t> freeJointSlots;
    std::unordered_map<const CollisionMesh*, std::unique_ptr<MeshShapes>> meshes;
    std::uint32_t nextAutoShapeId = 0x80000000u;

    std::unordered_map<std::uint64_t, PairRecord> pairs;
    // Nodes of ended pairs, kept for the next pairs that begin: touching and leaving allocate nothing.
    std::vector<std::unordered_map<std::uint64_t, PairRecord>::node_type> sparePairs;
    std::vector<PairEvent> events;
    std::vector<ContactPointData> eventPoints;
    std::uint64_t stepCount = 0;
    // The candidates of the last batch of rays, kept for their capacity.
    std::vector<RayCandidate> rayCandidates;
    // Kept for their capacity, so that a steady rebuild (a trigger that grows) allocates nothing:
    // the shapes of a build, and the shapes a rebuild replaces until it is done.
    std::vector<btCollisionShape*> builtShapes;
    std::vector<std::unique_ptr<btCollisionShape>> replacedShapes;

    ObjectRecord* find(SimHandle handle) const;
    ObjectRecord* findBody(SimHandle handle) const;  // dynamic or kinematic bodies only
    bool pairWanted(const ObjectRecord& a, const ObjectRecord& b) const;

    // shapes (simulation_shapes.cpp)
    void buildShapes(ObjectRecord& record, std::span<const ShapeSettings> shapes);
    btCollisionShape* makeShape(ObjectRecord& record, const ShapeSettings& shape);
    MeshShapes* meshShapes(const std::shared_ptr<const CollisionMesh>& mesh);
    void applyMassProperties(ObjectRecord& record);
    void addToWorld(ObjectRecord& record);
    void removeFromWorld(ObjectRecord& record);
    void applyDamping(ObjectRecord& record);

    // contacts (simulation_contacts.cpp)
    void suppressSeamContacts();
    void collectPairs();
    // The record of the pair under `key`, made (from a spare node when there is one) if it is new.
    std::pair<PairRecord*, bool> pairRecord(std::uint64_t key);
    // Ends the pair at `it` and keeps its node; the iterator after it.
    std::unordered_map<std::uint64_t, PairRecord>::iterator endPair(std::unordered_map<std::uint64_t, PairRecord>::iterator it);
    void endPairsWhere(const std::function<bool(const PairRecord&)>& ends, std::vector<PairEvent>* exits);
    void followOwners();
};

// The Bullet world with one extra pass between collision detection and the solver.
class SimulationWorld : public btDiscreteDynamicsWorld {
public:
    SimulationWorld(PhysicsSimulation::Impl& owner, btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                    btConstraintSolver* solver, btCollisionConfiguration* configuration)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration), owner_(owner) {}

    // Dynamic and kinematic bodies, kept by Bullet.
    btAlignedObjectArray<btRigidBody*>& movingBodies() { return m_nonStaticRigidBodies; }

    void performDiscreteCollisionDetection() override {
        btDiscreteDynamicsWorld::performDiscreteCollisionDetection();
        owner_.suppressSeamContacts();
    }

private:
    PhysicsSimulation::Impl& owner_;
};

// The record behind a Bullet object of ours, or null.
inline ObjectRecord* recordOf(const btCollisionObject* object) {
    return object ? static_cast<ObjectRecord*>(object->getUserPointer()) : nullptr;
}

// Installs the contact callback that mixes materials and smooths mesh edges (once per process).
void installContactCallback();

}  // namespace engine
