/*
 * Gives each engine test a fresh engine over the fixture data, with two component types registered
 * and an empty log. Recorder turns the hooks it receives into log entries, which tests compare
 * with an expected sequence. Holder supplies fields for loading and copying. The log is shared by
 * the whole process, so a test clears it after its setup to see only what follows.
 */
#pragma once
// Small behaviours and an engine over the fixture content of tests/data/core.
#include <string>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/engine.h"

namespace fixture {

// A static local of an inline function is one object for the whole program, so every source file
// sees the same list.
inline std::vector<std::string>& log() {
    static std::vector<std::string> entries;
    return entries;
}

// Writes every hook it receives into the log as "<object>.<hook>".
struct Recorder : engine::Behaviour {
    std::string tag;
    static constexpr auto fields() { return std::tuple{engine::field("tag", &Recorder::tag)}; }

    // A tag, when set, replaces the object's name: "feet" gives "feet.create".
    void note(const char* hook) { log().push_back((tag.empty() ? gameObject().name() : tag) + "." + hook); }
    void onCreate() override { note("create"); }
    void onStart() override { note("start"); }
    void onEnable() override { note("enable"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
    void onPhysicsStep() override { note("step"); }
    void onFrame() override { note("frame"); }
};

// A component with one of every kind of field.
struct Holder : engine::Behaviour {
    int count = 0;
    float speed = 1.0f;
    bool flag = false;
    std::string label;
    glm::vec3 offset{0.0f};
    glm::vec4 colour{1.0f};
    glm::quat turn{1, 0, 0, 0};
    std::vector<int> numbers;
    engine::Ref<engine::GameObject> target;
    engine::Ref<Recorder> recorder;
    engine::Ref<engine::GameObject> prefab;
    std::vector<engine::Ref<engine::Transform>> points;

    // The strings are the keys content must use. A key missing from this list, such as "sped", is
    // reported as an unknown field.
    static constexpr auto fields() {
        using engine::field;
        return std::tuple{field("count", &Holder::count),   field("speed", &Holder::speed),
                          field("flag", &Holder::flag),     field("label", &Holder::label),
                          field("offset", &Holder::offset), field("colour", &Holder::colour),
                          field("turn", &Holder::turn),     field("numbers", &Holder::numbers),
                          field("target", &Holder::target), field("recorder", &Holder::recorder),
                          field("prefab", &Holder::prefab), field("points", &Holder::points)};
    }
};

// Runs for each test, so adding the same type under the same name again has to be accepted.
inline void registerFixtureComponents() {
    engine::ComponentRegistry::add<Recorder>("Recorder");
    engine::ComponentRegistry::add<Holder>("Holder");
}

inline engine::Content fixtureContent() {
    return engine::Content({std::string(TUMBLEWAY_TEST_DATA) + "/core"});
}

struct CoreTest : ::testing::Test {
    // The engine member is constructed before the body runs, so the types are registered after the
    // engine exists but before a test loads content.
    CoreTest() : engine(fixtureContent()) {
        registerFixtureComponents();
        log().clear();
    }
    engine::Engine engine;
};

}  // namespace fixture
