/*
 * Casts the ray in the shape's own frame and reports the crossing as a fraction of the way from
 * start to end. rayTestShape picks the routine by shape type, moves both ends into that frame and
 * turns the normal back to world space. The outputs are written only on a hit.
 */
#include "engine/physics/ray_shapes.h"

#include <cmath>

namespace engine {

namespace {

// Slabs of a box centred on the origin with these half extents; the ray in the box's frame.
RayShapeResult rayBox(const btVector3& half, const btVector3& from, const btVector3& to, btScalar& fraction,
                      btVector3& localNormal) {
    const btVector3 delta = to - from;
    btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
    int enterAxis = -1;
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to this slab never crosses its planes, and the division below would blow
        // up: it either misses outright or leaves the interval as it is.
        if (std::abs(delta[axis]) < SIMD_EPSILON) {
            if (from[axis] < -half[axis] || from[axis] > half[axis]) return RayShapeResult::Miss;
            continue;
        }
        btScalar near = (-half[axis] - from[axis]) / delta[axis];
        btScalar far = (half[axis] - from[axis]) / delta[axis];
        if (near > far) std::swap(near, far);
        // The ray is inside once it has passed the last near plane, so the largest wins. With half
        // extent 1 and x going from -3 to 1, near is 2/4 = 0.5 and far is 4/4 = 1.
        if (near > enter) {
            enter = near;
            enterAxis = axis;
        }
        leave = std::min(leave, far);
        if (enter > leave) return RayShapeResult::Miss;
    }
    if (leave < 0 || enter > 1) return RayShapeResult::Miss;
    if (enterAxis < 0 || enter < 0) return RayShapeResult::Unhandled;  // starts inside
    fraction = enter;
    localNormal = btVector3(0, 0, 0);
    localNormal[enterAxis] = delta[enterAxis] > 0 ? -1 : 1;
    return RayShapeResult::Hit;
}

RayShapeResult raySphere(btScalar radius, const btVector3& from, const btVector3& to, btScalar& fraction,
                         btVector3& localNormal) {
    const btVector3 delta = to - from;
    const btScalar a = delta.length2();
    const btScalar b = from.dot(delta);
    const btScalar c = from.length2() - radius * radius;
    // Tested before the length, so a zero-length ray inside is Unhandled, not a Miss.
    if (c <= 0) return RayShapeResult::Unhandled;  // starts inside
    if (a < SIMD_EPSILON) return RayShapeResult::Miss;
    const btScalar discriminant = b * b - a * c;
    if (discriminant < 0) return RayShapeResult::Miss;
    // The smaller root is the entry. Radius 1 and x from -3 to 1 give a = 16, b = -12, c = 8, so
    // (12 - 4) / 16 = 0.5.
    const btScalar enter = (-b - std::sqrt(discriminant)) / a;
    if (enter < 0 || enter > 1) return RayShapeResult::Miss;
    fraction = enter;
    localNormal = (from + delta * enter).normalized();
    return RayShapeResult::Hit;
}

}  // namespace

RayShapeResult rayTestShape(const btCollisionShape& shape, const btTransform& place, const btVector3& from,
                            const btVector3& to, btScalar& fraction, btVector3& normal) {
    const int type = shape.getShapeType();
    if (type != BOX_SHAPE_PROXYTYPE && type != SPHERE_SHAPE_PROXYTYPE) return RayShapeResult::Unhandled;
    const btTransform toLocal = place.inverse();
    const btVector3 localFrom = toLocal * from, localTo = toLocal * to;
    btVector3 localNormal;
    const RayShapeResult result =
        type == BOX_SHAPE_PROXYTYPE
            ? rayBox(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), localFrom, localTo, fraction,
                     localNormal)
            : raySphere(static_cast<const btSphereShape&>(shape).getRadius(), localFrom, localTo, fraction, localNormal);
    // The normal needs only the rotation; the fraction is the same in both frames.
    if (result == RayShapeResult::Hit) normal = place.getBasis() * localNormal;
    return result;
}

}  // namespace engine
