/*
 * Turns an object's shape settings into the Bullet shape it collides with, then gives it mass,
 * flags and a place in the Bullet world. buildShapes asks makeShape for one shape per setting,
 * picks a root over them and records in comOffset where Bullet's frame sits in the object's.
 * applyMassProperties reads that root and its inertia, so it has to follow a build. addToWorld
 * comes last, because Bullet sorts a body by its flags as it is added. Shapes belong to the
 * record, except unscaled triangle meshes, which stay in the simulation's mesh table for sharing.
 */
#include "engine/physics/simulation_internal.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace engine {

namespace {

// Bullet rounds box edges by the margin. Pieces that do not move in response (the course) get
// sharp edges, so boxes laid end to end leave no groove for a rolling ball to dip into; moving
// boxes keep a small margin, which keeps their collision against meshes steady.
constexpr float kBoxMargin = 0.01f;
constexpr float kSharpBoxMargin = 0.0001f;
constexpr float kHullMargin = 0.01f;
// Floor for radii and half extents: a box authored with zero thickness still gets 0.002 of it.
constexpr float kMinimumExtent = 0.001f;
constexpr float kSleepLinear = 0.1f;   // m/s
constexpr float kSleepAngular = 0.1f;  // rad/s

// The volume is used as a weight among the parts of one compound, so only its ratio to the other
// parts matters.
float shapeVolume(const ShapeSettings& s, const btCollisionShape& shape) {
    switch (s.kind) {
        case ShapeKind::Box: return std::abs(s.size.x * s.size.y * s.size.z);
        case ShapeKind::Sphere: return 4.0f / 3.0f * glm::pi<float>() * s.radius * s.radius * s.radius;
        case ShapeKind::Capsule: {
            // The height includes both round caps: radius 0.5 and height 2 leave a cylinder of 1,
            // and a volume of about 1.31.
            const float cylinder = std::max(s.height - 2.0f * s.radius, 0.0f);
            return glm::pi<float>() * s.radius * s.radius * (cylinder + 4.0f / 3.0f * s.radius);
        }
        default: break;
    }
    // Hulls are weighed by their bounding box, which overstates them; the floor keeps the weight
    // above zero.
    btVector3 lo, hi;
    shape.getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 extent = hi - lo;
    return std::max(extent.x() * extent.y() * extent.z(), 1e-6f);
}

}  // namespace

MeshShapes* PhysicsSimulation::Impl::meshShapes(const std::shared_ptr<const CollisionMesh>& mesh) {
    if (!mesh) return nullptr;
    auto found = meshes.find(mesh.get());
    if (found != meshes.end()) return found->second.get();

    auto entry = std::make_unique<MeshShapes>();
    // Holding the mesh keeps its address from being reused by another mesh while the table is
    // keyed by it, and keeps alive the vertices Bullet reads.
    entry->mesh = mesh;
    const std::size_t vertexCount = mesh->vertices.size();
    // Leftover indices that make no full triangle are ignored: seven indices give two triangles.
    for (std::size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
        const std::uint32_t a = mesh->indices[i], b = mesh->indices[i + 1], c = mesh->indices[i + 2];
        // An index past the end would make Bullet read outside the vertices, and a triangle that
        // repeats a corner has no area and so no normal.
        if (a >= vertexCount || b >= vertexCount || c >= vertexCount || a == b || b == c || a == c) continue;
        entry->indices.insert(entry->indices.end(), {static_cast<int>(a), static_cast<int>(b), static_cast<int>(c)});
    }
    MeshShapes* result = nullptr;
    if (!entry->indices.empty()) {
        // Bullet copies neither array: it reads the indices from this entry and the vertices from
        // the mesh itself. Neither may grow or move once the shape exists.
        entry->array = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(entry->indices.size() / 3), entry->indices.data(), static_cast<int>(3 * sizeof(int)),
            static_cast<int>(vertexCount), const_cast<btScalar*>(&mesh->vertices[0].x),
            static_cast<int>(sizeof(glm::vec3)));
        entry->shape = std::make_unique<btBvhTriangleMeshShape>(entry->array.get(), true);
        // Edge data lets contacts on shared edges inside the mesh keep the face normal.
        entry->edgeInfo = std::make_unique<btTriangleInfoMap>();
        // This also attaches the edge data to the shape, where the contact callback's edge
        // adjustment finds it.
        btGenerateInternalEdgeInfo(entry->shape.get(), entry->edgeInfo.get());
        result = entry.get();
    }
    meshes.emplace(mesh.get(), std::move(entry));
    return result;
}

// Makes the Bullet shape for one setting, in the shape's own frame; the caller applies its
// position and rotation. The record's motion must already be set, since it decides box margins and
// whether a triangle mesh stays hollow.
btCollisionShape* PhysicsSimulation::Impl::makeShape(ObjectRecord& record, const ShapeSettings& s) {
    auto own = [&record](btCollisionShape* shape) {
        record.ownedShapes.emplace_back(shape);
        return shape;
    };
    switch (s.kind) {
        case ShapeKind::Box: {
            // Negative sizes count as their absolute value, and Bullet wants half extents.
            const btVector3 half = toBt(glm::max(glm::abs(s.size) * 0.5f, glm::vec3(kMinimumExtent)));
            auto* box = new btBoxShape(half);
            const float margin = record.motion == BodyMotion::Dynamic ? kBoxMargin : kSharpBoxMargin;
            // A thin box gets a smaller margin: a dynamic box 0.02 thick has a half extent of
            // 0.01, so its margin is 0.0025 instead of 0.01.
            box->setMargin(std::min(margin, 0.25f * half[half.minAxis()]));
            return own(box);
        }
        case ShapeKind::Sphere: return own(new btSphereShape(std::max(std::abs(s.radius), kMinimumExtent)));
        case ShapeKind::Capsule: {
            const float radius = std::max(std::abs(s.radius), kMinimumExtent);
            // Bullet measures a capsule between the centres of its caps, so both radii come off; a
            // height below the diameter leaves a plain ball.
            const float cylinder = std::max(s.height - 2.0f * radius, 0.0f);
            if (s.axis == 0) return own(new btCapsuleShapeX(radius, cylinder));
            if (s.axis == 2) return own(new btCapsuleShapeZ(radius, cylinder));
            return own(new btCapsuleShape(radius, cylinder));
        }
        case ShapeKind::TriangleMesh:
            // A moving body cannot carry a hollow triangle mesh; its hull stands in for it.
            if (record.motion != BodyMotion::Dynamic) {
                MeshShapes* mesh = meshShapes(s.mesh);
                if (!mesh) return own(new btEmptyShape());
                // The shared shape must never be scaled itself, as that would resize it for other
                // objects; other scales get a wrapper of their own around the same triangles.
                if (s.meshScale == glm::vec3(1.0f)) return mesh->shape.get();
                return own(new btScaledBvhTriangleMeshShape(mesh->shape.get(), toBt(s.meshScale)));
            }
            [[fallthrough]];
        case ShapeKind::ConvexMesh: {
            if (!s.mesh || s.mesh->vertices.empty()) return own(new btEmptyShape());
            auto* hull = new btConvexHullShape(&s.mesh->vertices[0].x, static_cast<int>(s.mesh->vertices.size()),
                                               static_cast<int>(sizeof(glm::vec3)));
            hull->setLocalScaling(toBt(s.meshScale));
            // Drops the points inside the hull, so that collision queries have fewer to search.
            // Bullet has its own copy of the points, so the mesh is untouched.
            hull->optimizeConvexHull();
            hull->setMargin(kHullMargin);
            return own(hull);
        }
    }
    return own(new btEmptyShape());
}

void PhysicsSimulation::Impl::buildShapes(ObjectRecord& record, std::span<const ShapeSettings> shapes) {
    // The replaced shapes live until the new ones are in place. They move over one by one, so
    // that the record and the list each keep their own capacity: a record built for the first
    // time would otherwise hand its empty list over.
    replacedShapes.clear();
    std::move(record.ownedShapes.begin(), record.ownedShapes.end(), std::back_inserter(replacedShapes));
    record.ownedShapes.clear();
    record.shapes.clear();
    record.compound = false;
    // Zero means that no inertia was worked out here, and applyMassProperties then asks the root
    // shape for it.
    record.unitInertia = btVector3(0, 0, 0);
    record.comOffset.setIdentity();
    record.noSolidShape = false;
    record.round = false;

    std::vector<btCollisionShape*>& built = builtShapes;
    built.clear();
    // Each shape, and a compound or empty root over them.
    record.shapes.reserve(shapes.size());
    record.ownedShapes.reserve(shapes.size() + 1);
    // Entries and built shapes stay in step, one of each per setting, because a contact's child
    // index is later used to look up the entry.
    for (const ShapeSettings& s : shapes) {
        ShapeEntry entry;
        // Id 0 asks for an automatic one. A rebuild draws a fresh number, so the pair table then
        // sees a new shape.
        entry.id = s.id != 0 ? s.id : nextAutoShapeId++;
        entry.user = s.user;
        entry.material = s.material;
        entry.layer = s.layer;
        entry.local = toBt(s.position, glm::normalize(s.rotation));
        record.shapes.push_back(entry);
        built.push_back(makeShape(record, s));
    }

    // Triggers have no body and ignore an authored centre; record.body must therefore be set
    // before the build.
    const bool explicitCentre = record.body && !record.automaticCenterOfMass;
    if (built.empty()) {
        record.root = record.ownedShapes.emplace_back(new btEmptyShape()).get();
        record.noSolidShape = !record.trigger;
        if (explicitCentre) record.comOffset.setOrigin(toBt(record.centerOfMass));
    } else if (built.size() == 1 && !explicitCentre) {
        // Seam smoothing casts the root to a sphere, so this is set only where the sphere itself
        // is the root, not when an authored centre wraps it in a compound.
        record.round = shapes[0].kind == ShapeKind::Sphere;
        // One shape: the Bullet frame sits on it, which keeps a mesh as the root shape (needed
        // by the edge smoothing) and puts a symmetric shape's centre of mass where it belongs.
        record.root = built[0];
        record.comOffset = record.shapes[0].local;
    } else {
        auto* compound = new btCompoundShape(true, static_cast<int>(built.size()));
        if (explicitCentre) {
            // Only the origin moves; the axes stay those of the object.
            record.comOffset.setOrigin(toBt(record.centerOfMass));
        } else if (record.body && std::none_of(built.begin(), built.end(),
                                               [](const btCollisionShape* shape) { return shape->isConcave(); })) {
            // Centre of mass and principal axes of the parts, weighted by volume.
            btCompoundShape placed(false, static_cast<int>(built.size()));
            std::vector<btScalar> masses;
            float total = 0.0f;
            for (std::size_t i = 0; i < built.size(); ++i) {
                placed.addChildShape(record.shapes[i].local, built[i]);
                masses.push_back(shapeVolume(shapes[i], *built[i]));
                total += masses.back();
            }
            // The weights now sum to one, which makes the inertia below per unit of mass. Volumes
            // 2 and 6 become 0.25 and 0.75; with the parts at x = 0 and x = 4, the centre lies at
            // x = 3.
            for (btScalar& m : masses) m /= total;
            btTransform principal;
            btVector3 inertia;
            // Bullet keeps a body's inertia as three numbers along its own axes, so the frame is
            // also turned to the axes where the combined inertia is diagonal.
            placed.calculatePrincipalAxisTransform(masses.data(), principal, inertia);
            record.comOffset = principal;
            record.unitInertia = inertia;
        }
        // Children are placed relative to the new frame: with the centre at x = 3 and no turn,
        // parts at 0 and 4 go to -3 and 1.
        const btTransform toCentre = record.comOffset.inverse();
        for (std::size_t i = 0; i < built.size(); ++i) {
            compound->addChildShape(toCentre * record.shapes[i].local, built[i]);
        }
        record.compound = true;
        record.root = record.ownedShapes.emplace_back(compound).get();
    }
    // An exact comparison, as objectTransform skips the offset altogether when this is set.
    record.centred = record.comOffset.getOrigin().isZero() && record.comOffset.getBasis() == btMatrix3x3::getIdentity();
    record.object->setCollisionShape(record.root);
    replacedShapes.clear();
}

void PhysicsSimulation::Impl::applyMassProperties(ObjectRecord& record) {
    btCollisionObject& object = *record.object;
    if (!record.body) {
        int flags = btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
        // A trigger that follows a body moves, so it is kinematic and kept awake; one that stays
        // put sleeps, which lets collectPairs treat its pairs with sleeping bodies as resting.
        flags |= record.attachedTo ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        object.setCollisionFlags(flags);
        object.forceActivationState(record.attachedTo ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        return;
    }
    btRigidBody& body = *record.body;
    // Bullet calls the contact callback only when one of the two objects carries this flag;
    // without it, materials would not be mixed nor mesh edges smoothed.
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    switch (record.motion) {
        case BodyMotion::Static:
            flags |= btCollisionObject::CF_STATIC_OBJECT;
            body.setMassProps(0.0f, btVector3(0, 0, 0));
            break;
        case BodyMotion::Kinematic:
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            body.setMassProps(0.0f, btVector3(0, 0, 0));
            body.forceActivationState(DISABLE_DEACTIVATION);
            break;
        case BodyMotion::Dynamic: {
            btVector3 inertia(0, 0, 0);
            // Scaling the stored inertia lets a change of mass go through without rebuilding the
            // shapes.
            if (record.compound && !record.unitInertia.isZero()) {
                inertia = record.unitInertia * record.mass;
            } else {
                record.root->calculateLocalInertia(record.mass, inertia);
            }
            body.setMassProps(record.mass, inertia);
            body.forceActivationState(ACTIVE_TAG);
            body.setDeactivationTime(0.0f);
            body.setSleepingThresholds(kSleepLinear, kSleepAngular);
            break;
        }
    }
    // Must follow setMassProps, which marks a body of zero mass as static: replacing the flags
    // here leaves a kinematic body kinematic only.
    body.setCollisionFlags(flags);
    if (record.motion == BodyMotion::Dynamic && record.useGravity) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        // Bullet turns this acceleration into a force with the current mass, so the mass has to be
        // set first.
        body.setGravity(toBt(settings.gravity));
    } else {
        // Without this flag, Bullet would give a dynamic body the world's gravity when it is
        // added.
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    // The world-space inertia is derived from the values set above and the body's rotation, and
    // setMassProps does not refresh it.
    body.updateInertiaTensor();
    applyDamping(record);
}

void PhysicsSimulation::Impl::addToWorld(ObjectRecord& record) {
    // All objects share one group and a full mask, so these bits rule out no pair.
    const int group = btBroadphaseProxy::DefaultFilter;
    const int mask = btBroadphaseProxy::AllFilter;
    if (record.body) {
        world->addRigidBody(record.body, group, mask);
    } else {
        world->addCollisionObject(record.object.get(), group, mask);
    }
    world->updateSingleAabb(record.object.get());
}

void PhysicsSimulation::Impl::removeFromWorld(ObjectRecord& record) {
    // No broadphase handle means the object is not in the world, so removing it twice does
    // nothing.
    if (!record.object->getBroadphaseHandle()) return;
    if (record.body) {
        // Unlike plain removal, this also takes the body off Bullet's list of moving bodies.
        world->removeRigidBody(record.body);
    } else {
        world->removeCollisionObject(record.object.get());
    }
}

}  // namespace engine
