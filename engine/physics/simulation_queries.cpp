/*
 * Answers ray casts, sphere sweeps and sphere overlaps against a Bullet world, filtered by layer
 * mask and trigger flag. A query checks its input, then lets a result callback judge objects
 * twice: first as a whole, when the broadphase offers them, then by the single shape that was hit.
 * Rays go through one walker, which prefers exact shape tests and falls back to Bullet, so a lone
 * ray and a batch share the same narrow test. The winning object and shape index are turned into
 * engine terms at the end. The batched cast writes to a scratch list held by the simulation, so
 * two batches on one simulation must not overlap.
 */
#include "engine/physics/simulation_internal.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/physics/ray_shapes.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

namespace engine {

namespace {

// Whether a query may see this shape of this object.
bool queryable(const ObjectRecord* record, int childIndex, std::uint32_t layerMask, bool hitTriggers) {
    // An object without a record is invisible to queries, and so is a non-trigger that was built
    // with no shapes.
    if (!record || (record->trigger && !hitTriggers) || record->noSolidShape) return false;
    const ShapeEntry* shape = record->shapeAt(childIndex);
    // The range check comes before the shift because shifting a 32-bit mask by 32 or more, or by a
    // negative count, is undefined. Layer 3 with mask 8 gives 8 >> 3 & 1 = 1, so the shape is
    // seen; layer 2 gives 0.
    return shape && shape->layer >= 0 && shape->layer < 32 && (layerMask >> shape->layer & 1u) != 0;
}

// Whether any shape of the object may be seen (the coarse test before Bullet looks closer).
bool anyQueryable(const ObjectRecord* record, std::uint32_t layerMask, bool hitTriggers) {
    // A true result only means the object is worth testing. The shape actually hit still has to
    // pass queryable, since another shape of the same object may lie on a masked-out layer.
    if (!record || (record->trigger && !hitTriggers) || record->noSolidShape) return false;
    for (const ShapeEntry& shape : record->shapes) {
        if (shape.layer >= 0 && shape.layer < 32 && (layerMask >> shape.layer & 1u) != 0) return true;
    }
    return false;
}

// Bullet reports a compound's child in the field that holds a triangle number for a mesh. Reading
// it only for compounds keeps a lone mesh's triangle number from being taken as a shape index.
int childIndexOf(const btCollisionWorld::LocalShapeInfo* info, const ObjectRecord* record) {
    return info && record && record->compound ? info->m_triangleIndex : 0;
}

// Keeps the nearest accepted hit along a ray and remembers which shape it belongs to, which
// Bullet's base class does not store.
struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, std::uint32_t mask, bool triggers)
        : ClosestRayResultCallback(from, to), layerMask(mask), hitTriggers(triggers) {}
    // Replaces Bullet's group and mask comparison entirely, so the layers of the object's shapes
    // alone decide, together with the trigger flag.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return anyQueryable(recordOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)), layerMask,
                            hitTriggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const ObjectRecord* record = recordOf(result.m_collisionObject);
        const int child = childIndexOf(result.m_localShapeInfo, record);
        // Returning the current fraction unchanged leaves the ray at its present length, so a
        // filtered shape never hides one behind it.
        if (!queryable(record, child, layerMask, hitTriggers)) return m_closestHitFraction;
        // Overwriting is right because results arrive here only when they are no farther than the
        // hit already held.
        shapeIndex = record->shapeIndexOf(child);
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    std::uint32_t layerMask;
    bool hitTriggers;
    // Index into the record's shapes; meaningful only once hasHit is true.
    int shapeIndex = 0;
};

// Compounds with more children than this are left to Bullet, which keeps a tree of them.
constexpr int kMaxWalkedChildren = 16;

// Walks the broadphase's tree along the ray. Each object it reaches is tested exactly when its
// shapes are boxes or spheres, by Bullet's general test otherwise; either way the hit goes to
// the same result callback, with the child index Bullet would give it.
struct RayWalk : btBroadphaseRayCallback {
    // Fills in the fields Bullet's tree walk reads from its ray callback. The two ends must
    // differ, since the direction is normalized; both callers reject zero lengths first.
    RayWalk(const btVector3& rayFrom, const btVector3& rayTo, RayCallback& closest)
        : from(rayFrom),
          to(rayTo),
          fromPlace(btMatrix3x3::getIdentity(), rayFrom),
          toPlace(btMatrix3x3::getIdentity(), rayTo),
          result(closest) {
        const btVector3 direction = (rayTo - rayFrom).normalized();
        for (int i = 0; i < 3; ++i) {
            // An axis the ray does not move along gets a huge inverse instead of a division by
            // zero. The sign picks which face of a box is entered first: direction (0.6, 0, -0.8)
            // gives inverses of about 1.67, BT_LARGE_FLOAT and -1.25, and signs 0, 0, 1.
            m_rayDirectionInverse[i] = direction[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : 1 / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0 ? 1u : 0u;
        }
        // With a unit direction this is the ray's length, which bounds the box tests to the
        // segment.
        m_lambda_max = direction.dot(rayTo - rayFrom);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        // A hit at fraction 0 lies at the start of the ray, so nothing can be nearer and further
        // shape tests are pointless.
        if (result.m_closestHitFraction == btScalar(0)) return false;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // The proxy is fetched again through the object because needsCollision takes a non-const
        // one.
        if (result.needsCollision(object->getBroadphaseHandle())) test(*object);
        return true;
    }

    // Also called directly by raycastMany, which has done the broadphase part itself. Filtering by
    // shape still happens in the result callback.
    void test(const btCollisionObject& object) {
        const btCollisionShape* shape = object.getCollisionShape();
        const btTransform& place = object.getWorldTransform();
        if (!shape->isCompound()) {
            // The -1 marks a shape that is not a child, so no child index is passed on.
            if (exact(object, *shape, place, -1) == RayShapeResult::Unhandled) bullet(object);
            return;
        }
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        const int children = compound->getNumChildShapes();
        if (children > kMaxWalkedChildren) return bullet(object);
        const ObjectRecord* record = recordOf(&object);
        for (int i = 0; i < children; ++i) {
            // Skipping a filtered child here saves its shape test; the callback would refuse the
            // hit anyway.
            if (!queryable(record, i, result.layerMask, result.hitTriggers)) continue;
            const btTransform childPlace = place * compound->getChildTransform(i);
            // One unhandled child sends the whole object to Bullet, because its general test works
            // on the complete compound. Hits already recorded stay, and only a nearer one matters
            // afterwards.
            if (exact(object, *compound->getChildShape(i), childPlace, i) == RayShapeResult::Unhandled)
                return bullet(object);  // the children tested so far are tested again: harmless
        }
    }

    RayShapeResult exact(const btCollisionObject& object, const btCollisionShape& shape, const btTransform& place,
                         int child) {
        btScalar fraction = 1;
        btVector3 normal;
        const RayShapeResult hit = rayTestShape(shape, place, from, to, fraction, normal);
        // Strictly nearer, so between two shapes hit at the same fraction the one tested first is
        // kept.
        if (hit == RayShapeResult::Hit && fraction < result.m_closestHitFraction) {
            btCollisionWorld::LocalShapeInfo info;
            info.m_shapePart = -1;
            info.m_triangleIndex = child;
            // The result points at a local info struct, which is enough because the callback reads
            // it before returning. The final true says the normal is already in world space.
            btCollisionWorld::LocalRayResult local(&object, child >= 0 ? &info : nullptr, normal, fraction);
            result.addSingleResult(local, true);
        }
        return hit;
    }

    void bullet(const btCollisionObject& object) {
        // Bullet shortens its own test by the closest fraction in the shared callback, so earlier
        // exact hits also limit this one. The cast is needed because Bullet takes a non-const
        // object.
        btCollisionWorld::rayTestSingle(fromPlace, toPlace, const_cast<btCollisionObject*>(&object),
                                        object.getCollisionShape(), object.getWorldTransform(), result);
    }

    btVector3 from, to;
    btTransform fromPlace, toPlace;
    RayCallback& result;
};

// Gathers, in the order a ray's walk of the broadphase would reach them, the objects whose
// tree volume meets a box: the candidates of every ray inside that box.
struct CandidateCollector : btBroadphaseAabbCallback {
    CandidateCollector(std::uint32_t mask, bool triggers, std::vector<RayCandidate>& out)
        : layerMask(mask), hitTriggers(triggers), candidates(out) {}
    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // Mask and trigger flag are the same for the whole batch, so filtering here spares each
        // ray the check.
        if (!anyQueryable(recordOf(object), layerMask, hitTriggers)) return true;
        // Reads the tree leaf's volume, not the proxy's own box, because that is what a ray's walk
        // compares against and it may be larger. The cast requires the world's broadphase to be a
        // btDbvtBroadphase.
        const btDbvtVolume& volume = static_cast<const btDbvtProxy*>(proxy)->leaf->volume;
        candidates.push_back({object, volume.Mins(), volume.Maxs()});
        return true;
    }
    std::uint32_t layerMask;
    bool hitTriggers;
    std::vector<RayCandidate>& candidates;
};

// The sweep counterpart of RayCallback, with the same two-stage filter, fed by Bullet's own convex
// sweep instead of RayWalk.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btVector3& from, const btVector3& to, std::uint32_t mask, bool triggers)
        : ClosestConvexResultCallback(from, to), layerMask(mask), hitTriggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return anyQueryable(recordOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)), layerMask,
                            hitTriggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        const ObjectRecord* record = recordOf(result.m_hitCollisionObject);
        const int child = childIndexOf(result.m_localShapeInfo, record);
        // As with rays, a refused shape must not shorten the sweep.
        if (!queryable(record, child, layerMask, hitTriggers)) return m_closestHitFraction;
        shapeIndex = record->shapeIndexOf(child);
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    std::uint32_t layerMask;
    bool hitTriggers;
    int shapeIndex = 0;
};

// Turns contact points into at most one hit per object and shape id, appended to the caller's
// list.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    OverlapCallback(std::uint32_t mask, bool triggers, std::vector<QueryHit>& out)
        : layerMask(mask), hitTriggers(triggers), hits(out) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return anyQueryable(recordOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)), layerMask,
                            hitTriggers);
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper* wrap1, int, int index1) override {
        // Bullet also reports points that are close but still apart. A positive distance is such a
        // gap; zero counts as touching.
        if (point.getDistance() > 0) return 0;
        const ObjectRecord* record = recordOf(wrap1->getCollisionObject());
        // The probe is the first of the pair, so the object found and its child index come from
        // the second.
        const int child = record && record->compound ? index1 : 0;
        if (!queryable(record, child, layerMask, hitTriggers)) return 0;
        const ShapeEntry& shape = record->shapes[record->shapeIndexOf(child)];
        // One shape can yield several contact points. The first reported is kept, which need not
        // be the deepest.
        for (const QueryHit& hit : hits) {
            if (hit.object == record->handle && hit.shapeId == shape.id) return 0;
        }
        QueryHit hit;
        hit.point = toGlm(point.m_positionWorldOnB);
        hit.normal = toGlm(point.m_normalWorldOnB);
        hit.object = record->handle;
        hit.shapeId = shape.id;
        hit.shapeUser = shape.user;
        hit.objectUser = record->user;
        hits.push_back(hit);
        return 0;
    }
    std::uint32_t layerMask;
    bool hitTriggers;
    std::vector<QueryHit>& hits;
};

// The shape index must be valid for this record and the normal must not be zero, since it is
// normalized here.
void fillHit(const ObjectRecord& record, int shapeIndex, const btVector3& point, const btVector3& normal,
             float distance, QueryHit& hit) {
    const ShapeEntry& shape = record.shapes[shapeIndex];
    hit.point = toGlm(point);
    hit.normal = glm::normalize(toGlm(normal));
    hit.distance = distance;
    hit.object = record.handle;
    hit.shapeId = shape.id;
    hit.shapeUser = shape.user;
    hit.objectUser = record.user;
}

}  // namespace

// The direction may have any length above the threshold. The hit is written only when the result
// is true, so a miss leaves the caller's value as it was.
bool PhysicsSimulation::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                std::uint32_t layerMask, bool hitTriggers, QueryHit& hit) const {
    const float length = glm::length(direction);
    // Written as negated comparisons so that NaN, which fails every comparison, is rejected too.
    if (!(length > 1e-6f) || !(maxDistance > 0.0f)) return false;
    const glm::vec3 unit = direction / length;
    const btVector3 from = toBt(origin), to = toBt(origin + unit * maxDistance);
    RayCallback callback(from, to, layerMask, hitTriggers);
    RayWalk walk(from, to, callback);
    // Asks the broadphase directly rather than the world, so that RayWalk chooses the test for
    // each object.
    impl_->world->getBroadphase()->rayTest(from, to, walk);
    if (!callback.hasHit()) return false;
    const ObjectRecord* record = recordOf(callback.m_collisionObject);
    if (!record) return false;
    // The fraction covers the whole ray: 0.25 of a 50 unit ray is a distance of 12.5.
    fillHit(*record, callback.shapeIndex, callback.m_hitPointWorld, callback.m_hitNormalWorld,
            callback.m_closestHitFraction * maxDistance, hit);
    return true;
}

// Casts parallel rays of equal length; result i belongs to origin i. Entries beyond the shorter of
// the two spans are neither read nor written.
int PhysicsSimulation::raycastMany(std::span<const glm::vec3> origins, const glm::vec3& direction, float maxDistance,
                                   std::uint32_t layerMask, bool hitTriggers,
                                   std::span<std::optional<QueryHit>> hits) const {
    const std::size_t count = std::min(origins.size(), hits.size());
    // Cleared before the input checks, so an early return leaves no result from a previous call.
    for (std::size_t i = 0; i < count; ++i) hits[i].reset();
    const float length = glm::length(direction);
    if (count == 0 || !(length > 1e-6f) || !(maxDistance > 0.0f)) return 0;
    const glm::vec3 reach = direction / length * maxDistance;
    // One walk of the tree for the box around every ray; each ray then meets only the objects
    // whose volume it crosses, tested as its own walk would test them, in the same order.
    btVector3 low = toBt(origins[0]), high = low;
    // Grows the box over both ends of each ray. Origins (0, 5, 0) and (2, 5, 0) with reach (0,
    // -10, 0) give low (0, -5, 0) and high (2, 5, 0).
    for (std::size_t i = 0; i < count; ++i) {
        const btVector3 from = toBt(origins[i]), to = toBt(origins[i] + reach);
        low.setMin(from);
        low.setMin(to);
        high.setMax(from);
        high.setMax(to);
    }
    // The list belongs to the simulation so its capacity is reused between calls. It holds plain
    // object pointers, so its contents serve this call only.
    std::vector<RayCandidate>& candidates = impl_->rayCandidates;
    candidates.clear();
    CandidateCollector collector(layerMask, hitTriggers, candidates);
    impl_->world->getBroadphase()->aabbTest(low, high, collector);
    int hitCount = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const btVector3 from = toBt(origins[i]), to = toBt(origins[i] + reach);
        btVector3 rayLow = from, rayHigh = from;
        rayLow.setMin(to);
        rayHigh.setMax(to);
        // A fresh callback for each ray starts again at fraction 1; sharing one would let one
        // ray's hit shorten the next.
        RayCallback callback(from, to, layerMask, hitTriggers);
        RayWalk walk(from, to, callback);
        for (const RayCandidate& candidate : candidates) {
            // A cheap rejection by the ray's own box. Comparisons are strict, so boxes that merely
            // touch go on to the next test.
            if (candidate.high.x() < rayLow.x() || candidate.low.x() > rayHigh.x() || candidate.high.z() < rayLow.z() ||
                candidate.low.z() > rayHigh.z() || candidate.high.y() < rayLow.y() || candidate.low.y() > rayHigh.y())
                continue;
            const btVector3 bounds[2] = {candidate.low, candidate.high};
            btScalar entry = 0;
            // A slanted ray's box is mostly empty space, so the volume is also tested against the
            // ray itself, between 0 and its length.
            if (!btRayAabb2(from, walk.m_rayDirectionInverse, walk.m_signs, bounds, entry, 0, walk.m_lambda_max))
                continue;
            // Ends this ray's candidates only, for the same reason that process stops testing at
            // fraction 0.
            if (callback.m_closestHitFraction == btScalar(0)) break;
            walk.test(*candidate.object);
        }
        if (!callback.hasHit()) continue;
        const ObjectRecord* record = recordOf(callback.m_collisionObject);
        if (!record) continue;
        // The optional is filled only after the hit has a record, so a miss stays empty.
        fillHit(*record, callback.shapeIndex, callback.m_hitPointWorld, callback.m_hitNormalWorld,
                callback.m_closestHitFraction * maxDistance, hits[i].emplace());
        ++hitCount;
    }
    return hitCount;
}

// Sweeps a sphere without rotation. The distance is how far its centre travels before contact, not
// how far away the contact point is: fraction 0.5 of 8 gives 4.
bool PhysicsSimulation::sphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                   float maxDistance, std::uint32_t layerMask, bool hitTriggers, QueryHit& hit) const {
    const float length = glm::length(direction);
    if (!(length > 1e-6f) || !(maxDistance > 0.0f) || !(radius > 0.0f)) return false;
    const glm::vec3 unit = direction / length;
    btSphereShape sphere(radius);
    const btVector3 from = toBt(origin), to = toBt(origin + unit * maxDistance);
    SweepCallback callback(from, to, layerMask, hitTriggers);
    const btTransform start(btQuaternion::getIdentity(), from), end(btQuaternion::getIdentity(), to);
    impl_->world->convexSweepTest(&sphere, start, end, callback);
    if (!callback.hasHit()) return false;
    const ObjectRecord* record = recordOf(callback.m_hitCollisionObject);
    if (!record) return false;
    fillHit(*record, callback.shapeIndex, callback.m_hitPointWorld, callback.m_hitNormalWorld,
            callback.m_closestHitFraction * maxDistance, hit);
    return true;
}

// The list is emptied even for a radius that is rejected, so old hits never survive the call.
void PhysicsSimulation::overlapSphere(const glm::vec3& centre, float radius, std::uint32_t layerMask, bool hitTriggers,
                                      std::vector<QueryHit>& hits) const {
    hits.clear();
    if (!(radius > 0.0f)) return;
    btSphereShape sphere(radius);
    // The probe is never added to the world; the contact test needs only its shape and transform.
    // Both live on the stack for the length of the call.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(centre)));
    OverlapCallback callback(layerMask, hitTriggers, hits);
    impl_->world->contactTest(&probe, callback);
}

}  // namespace engine
