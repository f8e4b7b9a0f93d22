/*
 * Answers ray, sphere and overlap questions about a scene's colliders. Every query first gets the
 * world with its pending changes applied, then asks the simulation, and last turns the raw hits
 * into colliders, dropping those the world no longer counts as live. A scene without a physics
 * world gives no hits. The batch and overlap queries work in buffers owned by the world, so their
 * contents last only until the next such query.
 */
#include "engine/physics/physics_queries.h"

#include <algorithm>
#include <optional>

#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {

// Liveness is tested before the collider is used, because the body lookup below calls into it. On
// false the caller's hit is left untouched.
bool fill(PhysicsWorld& world, const QueryHit& found, RaycastHit& hit) {
    Collider* collider = PhysicsWorld::colliderOf(found.shapeUser);
    if (!world.live(collider)) return false;
    hit.point = found.point;
    hit.normal = found.normal;
    hit.distance = found.distance;
    hit.collider = collider;
    hit.rigidbody = collider->attachedRigidbody();
    return true;
}

// The world with every pending change applied, so a query sees what code just placed.
PhysicsWorld* readyWorld(Scene& scene) {
    // A null world is handed on, and each caller treats it as nothing found.
    PhysicsWorld* world = PhysicsWorld::of(scene);
    if (world) world->syncForQuery();
    return world;
}

}  // namespace

bool Physics::raycast(Scene& scene, const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                      float maxDistance, std::uint32_t layerMask, QueryTriggers triggers) {
    PhysicsWorld* world = readyWorld(scene);
    QueryHit found;
    // The order matters: the world is tested before use, and found is read only after a hit. On a
    // miss the caller's hit keeps its old contents. If the collider found is not live the answer
    // is false, with no second try for one behind it.
    return world &&
           world->simulation().raycast(origin, direction, maxDistance, layerMask, triggers == QueryTriggers::Collide,
                                       found) &&
           fill(*world, found, hit);
}

int Physics::raycastMany(Scene& scene, std::span<const glm::vec3> origins, const glm::vec3& direction,
                         std::span<RaycastHit> hits, float maxDistance, std::uint32_t layerMask, QueryTriggers triggers) {
    // The shorter span decides: 5 origins with room for 3 hits cast 3 rays. Entries past the count
    // are not touched.
    const std::size_t count = std::min(origins.size(), hits.size());
    // Cleared before the early return, so a scene without a world leaves no results from an
    // earlier call.
    for (std::size_t i = 0; i < count; ++i) hits[i] = RaycastHit{};
    PhysicsWorld* world = readyWorld(scene);
    if (!world || count == 0) return 0;
    // Borrowed from the world so that repeated batches can reuse its storage.
    std::vector<std::optional<QueryHit>>& found = world->rayScratch();
    found.resize(count);
    world->simulation().raycastMany(origins.first(count), direction, maxDistance, layerMask,
                                    triggers == QueryTriggers::Collide, found);
    int hitCount = 0;
    // Result i belongs to origin i, so misses stay as empty entries instead of being closed up;
    // the returned number counts only real hits.
    for (std::size_t i = 0; i < count; ++i) {
        if (found[i] && fill(*world, *found[i], hits[i])) ++hitCount;
        else hits[i] = RaycastHit{};
    }
    return hitCount;
}

bool Physics::sphereCast(Scene& scene, const glm::vec3& origin, float radius, const glm::vec3& direction,
                         RaycastHit& hit, float maxDistance, std::uint32_t layerMask, QueryTriggers triggers) {
    PhysicsWorld* world = readyWorld(scene);
    QueryHit found;
    // Goes through the same chain as raycast(), with the same effect on the caller's hit.
    return world &&
           world->simulation().sphereCast(origin, radius, direction, maxDistance, layerMask,
                                          triggers == QueryTriggers::Collide, found) &&
           fill(*world, found, hit);
}

std::vector<Collider*> Physics::overlapSphere(Scene& scene, const glm::vec3& centre, float radius,
                                              std::uint32_t layerMask, QueryTriggers triggers) {
    // Makes a new vector on each call; the overload below lets frequent callers keep one and reuse
    // its memory.
    std::vector<Collider*> result;
    overlapSphere(scene, centre, radius, result, layerMask, triggers);
    return result;
}

void Physics::overlapSphere(Scene& scene, const glm::vec3& centre, float radius, std::vector<Collider*>& colliders,
                            std::uint32_t layerMask, QueryTriggers triggers) {
    // Emptied before the world is looked up, so old colliders never remain, even without a world.
    colliders.clear();
    PhysicsWorld* world = readyWorld(scene);
    if (!world) return;
    std::vector<QueryHit>& hits = world->overlapScratch();
    world->simulation().overlapSphere(centre, radius, layerMask, triggers == QueryTriggers::Collide, hits);
    // Colliders keep the order the simulation reported; nothing is sorted or merged here.
    for (const QueryHit& found : hits) {
        Collider* collider = PhysicsWorld::colliderOf(found.shapeUser);
        if (world->live(collider)) colliders.push_back(collider);
    }
}

}  // namespace engine
