#include "engine/physics/simulation_internal.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Solid contacts this close count as touching, so a resting body does not flicker in and out.
constexpr float kTouchDistance = 0.01f;
// Seam smoothing: an edge contact is dropped when a face contact of the same ball, tilted by
// less than this, lies on a surface that the edge continues (within the plane tolerance).
const float kSeamCosine = std::cos(0.5236f);  // 30 degrees
constexpr float kSeamPlaneTolerance = 0.01f;
constexpr float kParallel = 0.999999f;

const MaterialProperties kDefaultMaterial{};

const MaterialProperties& materialOf(const btCollisionObjectWrapper* wrap, int index) {
    const ObjectRecord* record = recordOf(wrap->getCollisionObject());
    if (!record) return kDefaultMaterial;
    const ShapeEntry* shape = record->shapeAt(index);
    return shape ? shape->material : kDefaultMaterial;
}

// After the edge utility has given a contact the face normal, a sphere's point must move to the
// sphere's lowest point along that normal: left where it was (ahead of the lowest point on a fast
// rolling ball, moving down with the spin) the solver would throw the ball up.
void reprojectSphere(btManifoldPoint& point, const btCollisionObjectWrapper* sphereWrap,
                     const btCollisionObjectWrapper* triangleWrap) {
    const auto* sphere = static_cast<const btSphereShape*>(sphereWrap->getCollisionShape());
    const auto* triangle = static_cast<const btTriangleShape*>(triangleWrap->getCollisionShape());
    const btVector3 centre = sphereWrap->getWorldTransform().getOrigin();
    const btVector3 corner = triangleWrap->getWorldTransform() * triangle->m_vertices1[0];
    const btVector3& normal = point.m_normalWorldOnB;
    const btScalar height = (centre - corner).dot(normal);
    const btScalar radius = sphere->getRadius();
    point.m_distance1 = height - radius;
    point.m_positionWorldOnA = centre - normal * radius;
    point.m_positionWorldOnB = centre - normal * height;
    point.m_localPointA = sphereWrap->getCollisionObject()->getWorldTransform().invXform(point.m_positionWorldOnA);
    point.m_localPointB = triangleWrap->getCollisionObject()->getWorldTransform().invXform(point.m_positionWorldOnB);
}

bool onContactAdded(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int index0,
                    const btCollisionObjectWrapper* wrap1, int part1, int index1) {
    if (!recordOf(wrap0->getCollisionObject()) || !recordOf(wrap1->getCollisionObject())) return false;
    const MaterialProperties& a = materialOf(wrap0, index0);
    const MaterialProperties& b = materialOf(wrap1, index1);
    point.m_combinedFriction = combinedFriction(a, b);
    point.m_combinedRestitution = combinedBounciness(a, b);
    // Inside a triangle mesh, a contact on an edge shared by two triangles keeps the face normal.
    // Bullet keeps the mesh second in convex-against-mesh pairs.
    if (wrap1->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE) {
        const btVector3 before = point.m_normalWorldOnB;
        btAdjustInternalEdgeContacts(point, wrap1, wrap0, part1, index1);
        if (wrap0->getCollisionShape()->getShapeType() == SPHERE_SHAPE_PROXYTYPE && point.m_normalWorldOnB != before) {
            reprojectSphere(point, wrap0, wrap1);
        }
    }
    return true;
}

// One contact point of a rolling ball against something that does not move in response.
struct BallContact {
    const btCollisionObject* ball;
    btPersistentManifold* manifold;
    int pointIndex;
    btVector3 normal;       // pointing into the ball
    btVector3 surfacePoint; // on the other object
    const btCollisionObject* other;
    int otherFeature;       // child or triangle of the other object
    bool touching;          // under the ball now: not a point it is still short of or has rolled on from
    bool drop;
};

// Exit events are reported by their shape ids (lower id, then higher), not in the pair table's
// hash order, so that the order does not hang on how the table happened to grow.
void sortByShapes(std::vector<PairEvent>& events, std::size_t from) {
    std::sort(events.begin() + static_cast<std::ptrdiff_t>(from), events.end(), [](const PairEvent& x, const PairEvent& y) {
        return x.shapeA != y.shapeA ? x.shapeA < y.shapeA : x.shapeB < y.shapeB;
    });
}

PairEvent pairEvent(const PairRecord& pair, PairPhase phase, std::uint32_t firstPoint) {
    PairEvent event;
    event.phase = phase;
    event.trigger = pair.trigger;
    event.objectA = pair.objectA;
    event.objectB = pair.objectB;
    event.shapeA = pair.shapeA;
    event.shapeB = pair.shapeB;
    event.userA = pair.userA;
    event.userB = pair.userB;
    event.firstPoint = firstPoint;
    return event;
}

}  // namespace

void installContactCallback() { gContactAddedCallback = &onContactAdded; }

void PhysicsSimulation::Impl::suppressSeamContacts() {
    // A ball rolling from one piece onto the next touches the next piece's edge while it still
    // rests on the first; that edge's tilted normal would throw it up or stop it. When an edge
    // contact lies in the plane of another contact of the same ball with a similar normal (the
    // next piece continues the surface), the edge adds nothing but the bump, and is dropped.
    // Raised steps do not lie in the plane and stay.
    static thread_local std::vector<BallContact> contacts;
    contacts.clear();
    // Four points for each manifold the pools hold: a crowd touching at once allocates nothing.
    contacts.reserve(4 * 512);
    const int manifoldCount = dispatcher->getNumManifolds();
    for (int m = 0; m < manifoldCount; ++m) {
        btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(m);
        const ObjectRecord* a = recordOf(manifold->getBody0());
        const ObjectRecord* b = recordOf(manifold->getBody1());
        if (!a || !b || a->trigger || b->trigger) continue;
        const bool aRolls = a->round && a->motion == BodyMotion::Dynamic && b->motion != BodyMotion::Dynamic;
        const bool bRolls = b->round && b->motion == BodyMotion::Dynamic && a->motion != BodyMotion::Dynamic;
        if (!aRolls && !bRolls) continue;
        const btCollisionObject* ball = aRolls ? manifold->getBody0() : manifold->getBody1();
        const btVector3 centre = ball->getWorldTransform().getOrigin();
        const btScalar radius = static_cast<const btSphereShape*>(ball->getCollisionShape())->getRadius();
        for (int i = 0; i < manifold->getNumContacts(); ++i) {
            const btManifoldPoint& p = manifold->getContactPoint(i);
            const btVector3 normal = aRolls ? p.m_normalWorldOnB : -p.m_normalWorldOnB;
            const btVector3 surface = aRolls ? p.m_positionWorldOnB : p.m_positionWorldOnA;
            // The manifold keeps points the ball has rolled on from until they break; on a curved
            // surface such a point looks like a face in another plane. Only a point below the
            // ball's centre along its own normal carries it now.
            const btVector3 under = centre - normal * (radius + p.getDistance());
            const bool touching = p.getDistance() <= kTouchDistance && (under - surface).length() < kSeamPlaneTolerance;
            contacts.push_back({ball, manifold, i, normal, surface,
                                aRolls ? manifold->getBody1() : manifold->getBody0(),
                                aRolls ? p.m_index1 : p.m_index0, touching, false});
        }
    }
    if (contacts.size() < 2) return;
    std::sort(contacts.begin(), contacts.end(),
              [](const BallContact& x, const BallContact& y) { return x.ball < y.ball; });
    bool anyDropped = false;
    for (std::size_t begin = 0; begin < contacts.size();) {
        std::size_t end = begin + 1;
        while (end < contacts.size() && contacts[end].ball == contacts[begin].ball) ++end;
        for (std::size_t i = begin; i < end; ++i) {
            BallContact& edge = contacts[i];
            for (std::size_t j = begin; j < end; ++j) {
                const BallContact& face = contacts[j];
                // Only a surface that carries the ball now can stand in for an edge.
                if (i == j || face.drop || !face.touching) continue;
                if (face.other == edge.other && face.otherFeature == edge.otherFeature) continue;
                const btScalar alignment = face.normal.dot(edge.normal);
                if (alignment < kSeamCosine || alignment > kParallel) continue;
                // The edge lies in the face's plane; the face does not lie in the edge's tilted one.
                const btVector3 between = edge.surfacePoint - face.surfacePoint;
                const btScalar edgeFromFace = std::abs(between.dot(face.normal));
                const btScalar faceFromEdge = std::abs(between.dot(edge.normal));
                if (edgeFromFace > kSeamPlaneTolerance || edgeFromFace >= faceFromEdge) continue;
                edge.drop = true;
                anyDropped = true;
                break;
            }
        }
        begin = end;
    }
    if (!anyDropped) return;
    // Remove from the highest index down: removal moves the last point into the hole.
    std::sort(contacts.begin(), contacts.end(), [](const BallContact& x, const BallContact& y) {
        return x.manifold != y.manifold ? x.manifold < y.manifold : x.pointIndex > y.pointIndex;
    });
    for (const BallContact& contact : contacts) {
        if (contact.drop) contact.manifold->removeContactPoint(contact.pointIndex);
    }
}

void PhysicsSimulation::Impl::collectPairs() {
    events.clear();
    eventPoints.clear();
    const int manifoldCount = dispatcher->getNumManifolds();
    for (int m = 0; m < manifoldCount; ++m) {
        btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(m);
        const int count = manifold->getNumContacts();
        if (count == 0) continue;
        const ObjectRecord* a = recordOf(manifold->getBody0());
        const ObjectRecord* b = recordOf(manifold->getBody1());
        if (!a || !b) continue;
        const bool trigger = a->trigger || b->trigger;
        const bool resting = !a->object->isActive() && !b->object->isActive();
        const float reach = trigger ? 0.0f : kTouchDistance;

        // Points grouped by the pair of shapes they belong to (a manifold holds at most four).
        struct Group { int shapeA, shapeB; int points[4]; int count; };
        Group groups[4];
        int groupCount = 0;
        for (int i = 0; i < count && i < 4; ++i) {
            const btManifoldPoint& p = manifold->getContactPoint(i);
            // A point still apart counts when the solver pushed through it this step (it caught
            // the body just before it would have overlapped).
            if (p.getDistance() > reach && !(p.getAppliedImpulse() > 0.0f)) continue;
            const int shapeA = a->shapeIndexOf(p.m_index0);
            const int shapeB = b->shapeIndexOf(p.m_index1);
            Group* group = nullptr;
            for (int g = 0; g < groupCount; ++g) {
                if (groups[g].shapeA == shapeA && groups[g].shapeB == shapeB) group = &groups[g];
            }
            if (!group) {
                group = &groups[groupCount++];
                *group = Group{shapeA, shapeB, {}, 0};
            }
            group->points[group->count++] = i;
        }

        for (int g = 0; g < groupCount; ++g) {
            const ShapeEntry& shapeA = a->shapes[groups[g].shapeA];
            const ShapeEntry& shapeB = b->shapes[groups[g].shapeB];
            // Events name the lower shape id first, whatever order Bullet keeps the pair in.
            const bool swap = shapeA.id > shapeB.id;
            const std::uint64_t key = swap ? (std::uint64_t(shapeB.id) << 32 | shapeA.id)
                                           : (std::uint64_t(shapeA.id) << 32 | shapeB.id);
            auto [record, inserted] = pairRecord(key);
            PairRecord& pair = *record;
            if (inserted) {
                pair.objectA = swap ? b->handle : a->handle;
                pair.objectB = swap ? a->handle : b->handle;
                pair.shapeA = swap ? shapeB.id : shapeA.id;
                pair.shapeB = swap ? shapeA.id : shapeB.id;
                pair.userA = swap ? shapeB.user : shapeA.user;
                pair.userB = swap ? shapeA.user : shapeB.user;
                pair.trigger = trigger;
            } else if (resting) {
                // Both sides asleep: still touching, nothing new to say.
                pair.seenStep = stepCount;
                continue;
            }
            const float sign = swap ? -1.0f : 1.0f;
            btVector3 impulse(0, 0, 0);
            const std::uint32_t first = static_cast<std::uint32_t>(eventPoints.size());
            for (int k = 0; k < groups[g].count; ++k) {
                const btManifoldPoint& p = manifold->getContactPoint(groups[g].points[k]);
                impulse += p.m_normalWorldOnB * p.getAppliedImpulse() +
                           p.m_lateralFrictionDir1 * p.m_appliedImpulseLateral1 +
                           p.m_lateralFrictionDir2 * p.m_appliedImpulseLateral2;
                ContactPointData data;
                // Points lie on B's surface with B's normal pointing to A, in the event's order.
                data.point = toGlm(swap ? p.m_positionWorldOnA : p.m_positionWorldOnB);
                data.normal = toGlm(p.m_normalWorldOnB) * sign;
                data.separation = p.getDistance();
                eventPoints.push_back(data);
            }
            if (pair.seenStep == stepCount && !inserted) {
                // The same pair in a second manifold of this step: merge into its event.
                PairEvent& event = events[pair.eventIndex];
                event.impulse += toGlm(impulse) * sign;
                if (event.firstPoint + event.pointCount == first) event.pointCount += groups[g].count;
                continue;
            }
            PairEvent event = pairEvent(pair, inserted ? PairPhase::Enter : PairPhase::Stay, first);
            event.pointCount = static_cast<std::uint32_t>(groups[g].count);
            event.impulse = toGlm(impulse) * sign;
            const ObjectRecord& first_ = swap ? *b : *a;
            const ObjectRecord& second = swap ? *a : *b;
            event.relativeVelocity = toGlm(first_.preStepVelocity - second.preStepVelocity);
            pair.seenStep = stepCount;
            pair.eventIndex = static_cast<std::uint32_t>(events.size());
            events.push_back(event);
        }
    }
    // Pairs not seen this step have ended.
    const std::size_t firstExit = events.size();
    for (auto it = pairs.begin(); it != pairs.end();) {
        if (it->second.seenStep == stepCount) {
            ++it;
            continue;
        }
        events.push_back(pairEvent(it->second, PairPhase::Exit, static_cast<std::uint32_t>(eventPoints.size())));
        it = endPair(it);
    }
    sortByShapes(events, firstExit);
}

std::pair<PairRecord*, bool> PhysicsSimulation::Impl::pairRecord(std::uint64_t key) {
    if (auto found = pairs.find(key); found != pairs.end()) return {&found->second, false};
    if (sparePairs.empty()) return {&pairs.try_emplace(key).first->second, true};
    auto node = std::move(sparePairs.back());
    sparePairs.pop_back();
    node.key() = key;
    node.mapped() = PairRecord{};
    return {&pairs.insert(std::move(node)).position->second, true};
}

std::unordered_map<std::uint64_t, PairRecord>::iterator PhysicsSimulation::Impl::endPair(
    std::unordered_map<std::uint64_t, PairRecord>::iterator it) {
    const auto next = std::next(it);
    sparePairs.push_back(pairs.extract(it));
    return next;
}

void PhysicsSimulation::Impl::endPairsWhere(const std::function<bool(const PairRecord&)>& ends,
                                            std::vector<PairEvent>* exits) {
    const std::size_t firstExit = exits ? exits->size() : 0;
    for (auto it = pairs.begin(); it != pairs.end();) {
        if (!ends(it->second)) {
            ++it;
            continue;
        }
        if (exits) exits->push_back(pairEvent(it->second, PairPhase::Exit, 0));
        it = endPair(it);
    }
    if (exits) sortByShapes(*exits, firstExit);
}

}  // namespace engine
