/*
 * Every test runs against its own engine, built in SetUp and reached by all the accessors through
 * engine_. Tests place objects with box and ball, advance physics by hand with step, then read
 * transforms, bodies or query results. A ReportLog added to an object gathers what physics reports
 * to it during those steps. Calling makeEngine again swaps in a new engine, so references taken
 * from the earlier one must not be used afterwards.
 */
#pragma once
// A tiny-world fixture: an engine over the real content with physics registered, helpers that
// build boxes, balls and bodies, and a recorder of contact and trigger reports.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/physics/colliders.h"
#include "engine/physics/configurable_joint.h"
#include "engine/physics/contact.h"
#include "engine/physics/physics_queries.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/register.h"
#include "engine/physics/rigidbody.h"

namespace physics_test {

// Writes every report it receives, as "<hook> <other object>".
struct ReportLog : engine::Behaviour {
    std::vector<std::string> entries;
    std::vector<engine::Contact> contacts;  // contacts of the enter and stay reports, in order

    // Matches whole entries, so "enter Ball" does not count "enter Ball2".
    int count(const std::string& entry) const {
        int n = 0;
        for (const auto& e : entries) n += e == entry;
        return n;
    }
    void onContactEnter(const engine::Contact& c) override { note("enter", c); }
    void onContactStay(const engine::Contact& c) override { note("stay", c); }
    void onContactExit(const engine::Contact& c) override { entries.push_back("exit " + c.gameObject().name()); }
    void onTriggerEnter(engine::Collider& c) override { entries.push_back("trigger-enter " + c.gameObject().name()); }
    void onTriggerStay(engine::Collider& c) override { entries.push_back("trigger-stay " + c.gameObject().name()); }
    void onTriggerExit(engine::Collider& c) override { entries.push_back("trigger-exit " + c.gameObject().name()); }

private:
    // Exit and trigger hooks write to entries alone, so an index into entries is not an index into
    // contacts.
    void note(const char* hook, const engine::Contact& c) {
        entries.push_back(std::string(hook) + " " + c.gameObject().name());
        contacts.push_back(c);
    }
};

inline engine::Content content() { return engine::Content::fromSearchPath(TUMBLEWAY_CONTENT_DIRS); }

// Fixture data of this folder (physics materials).
inline std::filesystem::path dataDir() { return std::filesystem::path(__FILE__).parent_path() / "data"; }

class PhysicsTest : public ::testing::Test {
protected:
    // Pairs of layers that must not collide, as project.json lists them.
    void makeEngine(const engine::Json& collisionMatrix = engine::Json::array()) {
        // Function-local static: registration runs once per process, though every test builds an
        // engine.
        static const bool registered = (engine::registerPhysics(), true);
        (void)registered;
        engine::Content search = content();
        std::vector<std::filesystem::path> roots = search.roots();
        roots.push_back(dataDir());
        // Settings are loaded before dataDir joins the roots, so they come from the real content
        // alone.
        engine::ProjectSettings project = engine::ProjectSettings::load(search);
        // Replaces the loaded pairs; with the default empty array no test depends on the project's
        // own matrix.
        project.raw["physics"]["collisionMatrix"] = collisionMatrix;
        engine_ = std::make_unique<engine::Engine>(engine::Content(roots), project);
    }
    void SetUp() override { makeEngine(); }

    engine::Engine& engine() { return *engine_; }
    engine::Scene& scene() { return engine_->scene(); }
    engine::PhysicsWorld& world() { return *engine::PhysicsWorld::of(scene()); }
    float dt() const { return engine_->time().fixedDeltaTime(); }
    void step(int count = 1) {
        for (int i = 0; i < count; ++i) engine_->runPhysicsStep();
    }

    // The position is in world space even under a parent. There is no Rigidbody, so body() must
    // not be called on a box unless the test adds one.
    engine::GameObject& box(const std::string& name, const glm::vec3& position, const glm::vec3& size,
                            engine::GameObject* parent = nullptr) {
        engine::GameObject& o = scene().createObject(name, parent);
        o.transform().setPosition(position);
        o.addComponent<engine::BoxCollider>().size = size;
        return o;
    }
    engine::GameObject& ball(const std::string& name, const glm::vec3& position, float radius = 0.5f,
                             engine::GameObject* parent = nullptr) {
        engine::GameObject& o = scene().createObject(name, parent);
        o.transform().setPosition(position);
        o.addComponent<engine::SphereCollider>().radius = radius;
        o.addComponent<engine::Rigidbody>();
        return o;
    }
    // Dereferences without a check: the object must already have a Rigidbody, as those from ball
    // do.
    static engine::Rigidbody& body(engine::GameObject& o) { return *o.getComponent<engine::Rigidbody>(); }

    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace physics_test
