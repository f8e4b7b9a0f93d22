#pragma once
// PhysicsWorld: the physics of one scene. It keeps the Bullet objects in step with the scene's
// rigid bodies, colliders and joints, runs one simulation step per physics step and sends the
// contact and trigger reports to the behaviours of both objects afterwards.
//
// Per physics step: beforeSimulation builds what changed and moves bodies whose transforms code
// moved (a shifted parent moves every body under it, velocities kept); simulate runs one Bullet
// step and writes the bodies' poses back to their transforms; afterSimulation reports.

#include "engine/core/content.h"
#include "engine/core/scene_system.h"
#include "engine/physics/contact.h"
#include "engine/physics/physics_simulation.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Collider;
class ConfigurableJoint;
class Rigidbody;
class Scene;

// Reads the "physics" section of project.json: gravity and the pairs of layers that do not
// collide. Faults are described in `problems` and the defaults are kept.
SimulationSettings parsePhysicsSettings(const Json& section, float fixedStep, std::vector<std::string>& problems);

class PhysicsWorld : public SceneSystem {
public:
    explicit PhysicsWorld(Scene& scene);
    PhysicsWorld(Scene& scene, const SimulationSettings& settings);
    ~PhysicsWorld() override;

    // The world of a scene (every scene has one once physics is registered).
    static PhysicsWorld* of(Scene& scene);

    PhysicsSimulation& simulation() { return *simulation_; }
    const PhysicsSimulation& simulation() const { return *simulation_; }
    Scene& scene() const { return scene_; }

    void beforeSimulation(float step) override;
    void simulate(float step) override;
    void afterSimulation(float step) override;

    // Builds and places everything that changed since the last step (also called by queries).
    void syncTransforms();
    // The same, skipped when nothing at all has changed since the last one (queries in a row).
    void syncForQuery();

    // Called by the components.
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void colliderChanged(Collider& collider);
    void addBody(Rigidbody& body);
    void removeBody(Rigidbody& body);
    void bodyChanged(Rigidbody& body);
    // The body's simulated object, built now if it is not yet.
    SimHandle ensureBody(Rigidbody& body);
    void addJoint(ConfigurableJoint& joint);
    void removeJoint(ConfigurableJoint& joint);
    void jointChanged(ConfigurableJoint& joint);

    // Lists the scene queries fill, kept here for their capacity (the queries call no game code
    // while they use them).
    std::vector<std::optional<QueryHit>>& rayScratch() { return rayScratch_; }
    std::vector<QueryHit>& overlapScratch() { return overlapScratch_; }

    // A collider registered here and receiving hooks.
    bool live(const Collider* collider) const;
    // The collider behind a shape user pointer of the simulation.
    static Collider* colliderOf(void* shapeUser) { return static_cast<Collider*>(shapeUser); }

private:
    Rigidbody* nearestBody(const Collider& collider) const;
    void buildBody(Rigidbody& body);
    void buildStatic(Collider& collider);
    void buildJoint(ConfigurableJoint& joint);
    // Places bodies and colliders whose transforms moved, and follows layer changes.
    void walkPlacements();
    void detachCollider(Collider& collider, std::vector<PairEvent>& exits);
    ShapeSettings shapeFor(const Collider& collider, const Rigidbody* body) const;
    void deliver(const PairEvent& event, const ContactPointData* points, bool fromRemoval);
    void deliverAll(const std::vector<PairEvent>& events);

    Scene& scene_;
    std::unique_ptr<PhysicsSimulation> simulation_;
    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    std::vector<ConfigurableJoint*> joints_;
    bool dirty_ = false;
    bool jointsDirty_ = false;
    std::uint64_t syncedTransformChanges_ = 0;  // the engine-wide counts at the last walk
    std::uint64_t syncedLayerChanges_ = 0;
    bool everSynced_ = false;
    std::uint32_t nextShapeId_ = 1;
    // The contact of the report being sent after a step: its points keep their capacity from
    // step to step, so steady contacts cost no allocation. Removal reports carry no points.
    Contact steppedContact_;
    // The lists a sync walks while it builds, and whether one is under way.
    std::vector<Rigidbody*> bodiesToBuild_;
    std::vector<Collider*> collidersToBuild_;
    bool building_ = false;
    struct BodyBuildLists {
        std::vector<Collider*> found, solid, triggers;
        std::vector<ShapeSettings> shapes;
    };
    BodyBuildLists bodyBuildLists_;
    bool buildingBody_ = false;
    static constexpr std::size_t kQueryRoom = 512;
    std::vector<std::optional<QueryHit>> rayScratch_;
    std::vector<QueryHit> overlapScratch_;
};

}  // namespace engine
