#pragma once
// Helpers for the hazard tests: a course world (../course/course_world.h) with a ball-like body
// and a way to find the pieces a hazard cloned beside itself.
#include <string>
#include <vector>

#include "../course/course_world.h"
#include "engine/core/assets.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_material.h"
#include "engine/physics/rigidbody.h"

namespace hazard_test {

using course_test::CourseWorld;

// A body like the player's ball (size, mass, drags, surface), without its controls.
inline engine::GameObject& ball(CourseWorld& world, const glm::vec3& at) {
    engine::GameObject& o = world.engine().scene().createObject("Ball");
    o.setLayer(16);
    o.transform().setPosition(at);
    auto& collider = o.addComponent<engine::SphereCollider>();
    collider.radius = 0.5f;
    collider.material = world.engine().assets().load<engine::PhysicsMaterial>("ball");
    auto& body = o.addComponent<engine::Rigidbody>();
    body.drag = 0.6f;
    body.angularDrag = 1.5f;
    return o;
}

// The children of `parent` whose names start with `prefix`.
inline std::vector<engine::GameObject*> childrenNamed(engine::GameObject& parent, const std::string& prefix) {
    std::vector<engine::GameObject*> out;
    for (const auto& child : parent.children())
        if (child->name().rfind(prefix, 0) == 0 && !child->isBeingDestroyed()) out.push_back(child.get());
    return out;
}

}  // namespace hazard_test
