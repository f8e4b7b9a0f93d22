#pragma once
// Exact ray tests against the simple shapes the course is made of (boxes, spheres), in place of
// Bullet's general convex cast, which costs several times more per shape. Internal to the
// physics simulation.
#include <btBulletCollisionCommon.h>

namespace engine {

enum class RayShapeResult {
    Miss,
    Hit,
    Unhandled,  // another kind of shape, or a ray that starts inside: Bullet's own test decides
};

// The ray from `from` to `to` (world space) against `shape` placed at `place`: on a hit, the
// fraction of the way to `to` where it enters and the world normal of the face it enters by.
RayShapeResult rayTestShape(const btCollisionShape& shape, const btTransform& place, const btVector3& from,
                            const btVector3& to, btScalar& fraction, btVector3& normal);

}  // namespace engine
