/*
 * Checks how JSON scenes and templates turn into live objects, how object trees are copied, and
 * how faulty content is reported. The tests mostly read the Holder component, since it has a field
 * for each kind of value and reference. When a test drives the loader by hand, it builds the
 * objects, registers the root with the load context and then runs the deferred work. A fault at
 * any of these stages has to arrive as a ContentError that names the file and, where there is one,
 * the JSON path.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core_fixture.h"
#include "engine/core/cloning.h"
#include "engine/core/object_loader.h"

using fixture::Holder;
using fixture::log;
using fixture::Recorder;

namespace {

using ContentTest = fixture::CoreTest;

TEST_F(ContentTest, SceneFileBuildsNestedTemplatesWithOverrides) {
    engine.loadSceneNow("first");
    engine::Scene& scene = engine.scene();
    EXPECT_EQ(scene.name(), "first");
    EXPECT_EQ(scene.settings().value("sky", ""), "#88ccff");

    engine::GameObject* walker = engine.find("Walker");
    // Stops the test here on null, because the lines below dereference the pointer.
    ASSERT_NE(walker, nullptr);
    EXPECT_EQ(walker->layer(), 16);
    EXPECT_EQ(walker->transform().position(), glm::vec3(1, 2, 3));
    auto* holder = walker->getComponent<Holder>();
    EXPECT_EQ(holder->count, 7);  // the scene's value over the template's 3
    // References inside the template point at the clone's own objects.
    engine::GameObject* feet = walker->find("Feet");
    EXPECT_EQ(holder->target.get(), feet);
    EXPECT_EQ(holder->recorder.get(), feet->getComponent<Recorder>());
    // Feet is inactive and was still found above: a lookup by child path does not skip inactive
    // objects.
    EXPECT_FALSE(feet->activeSelf());
    // A reference to a template stays on the template.
    EXPECT_EQ(holder->prefab.get(), &engine.templates().get("Prefabs/Pebble"));
    // The size must hold before points[1] is read, hence an assertion that ends the test.
    ASSERT_EQ(holder->points.size(), 2u);
    EXPECT_EQ(holder->points[1].get(), &feet->transform());

    auto* manager = engine.find("Manager")->getComponent<Holder>();
    EXPECT_EQ(manager->target.get(), feet);  // across the file, by path
    EXPECT_NEAR(manager->colour.g, 128.0f / 255.0f, 1e-6f);
}

// A copy takes the original's state at that moment, not the template's. References to objects
// within the copied tree move to their counterparts in the copy, while those leading out of it
// keep their target.
TEST_F(ContentTest, InstantiateRemapsInsideAndKeepsOutside) {
    engine.loadSceneNow("first");
    auto& outside = engine.scene().createObject("outside");
    engine::GameObject& original = *engine.find("Walker");
    original.getComponent<Holder>()->label = "changed at run time";
    // Leaves one reference empty, so that copying has to cope with that too.
    original.getComponent<Holder>()->recorder.reset();
    original.find("Feet")->getComponent<Recorder>()->tag = "feet";
    auto* holder = original.getComponent<Holder>();
    holder->target = &outside;

    log().clear();
    // The quaternion constructor takes w first, so this is no rotation.
    engine::GameObject& copy = engine.instantiate(original, {0, 5, 0}, glm::quat(1, 0, 0, 0));
    auto* copied = copy.getComponent<Holder>();
    EXPECT_EQ(copied->label, "changed at run time");
    EXPECT_EQ(copied->target.get(), &outside);               // outside the copied tree: kept
    EXPECT_EQ(copied->points[0].get(), &copy.transform());   // inside: remapped
    EXPECT_NE(copied->points[1].get(), holder->points[1].get());
    EXPECT_EQ(copy.transform().position(), glm::vec3(0, 5, 0));
    EXPECT_FALSE(copy.find("Feet")->activeSelf());
    EXPECT_TRUE(log().empty());  // the copy's only recorder sits on an inactive object
}

// One root and nine children make ten. The source tree never enters the scene, so only the adopted
// clone may be counted.
TEST_F(ContentTest, CloningTenObjectsKeepsLiveCountsRight) {
    auto tree = engine::GameObject::create("root");
    for (int i = 0; i < 9; ++i) {
        // Appended rather than `"c" + std::to_string(i)`: GCC 12 at -O3 misreads that insert as an
        // overlapping copy (a -Wrestrict false positive of that compiler).
        std::string name = "c";
        name += std::to_string(i);
        tree->addChild(engine::GameObject::create(name));
    }
    engine::GameObject& live = engine.scene().adopt(engine::cloneTree(*tree));
    EXPECT_EQ(engine.scene().objectCount(), 10u);
    live.destroy();
    // Removal waits for the end of a frame, so the count falls to zero only after this call, even
    // though no time passes.
    engine.runFrame(0.0);
    EXPECT_EQ(engine.scene().objectCount(), 0u);
}

// Each broken file must name itself and the JSON path of the fault.
struct BrokenCase {
    const char* json;
    // Looked for separately from the words below, so a message may put any text between the two.
    const char* pathInMessage;
    const char* words;
};

// CoreTest already derives from testing::Test, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second Test base.
class BrokenContent : public fixture::CoreTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenContent, IsReportedWithFileAndPath) {
    const BrokenCase& c = GetParam();
    engine::LoadContext context("templates/broken.json", engine.assets(), &engine.templates());
    engine::ObjectLoader loader(context, &engine.project());
    try {
        auto object = loader.build(engine::Json::parse(c.json));
        // A path such as "a/zz" begins with the root's name, so the root is registered before the
        // deferred work runs. Both calls stay inside the try block because a fault may first show
        // here.
        context.addRoot(*object);
        context.runDeferred();
        FAIL() << "no error for " << c.json;
    } catch (const engine::ContentError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("templates/broken.json"), std::string::npos) << message;
        EXPECT_NE(message.find(c.pathInMessage), std::string::npos) << message;
        EXPECT_NE(message.find(c.words), std::string::npos) << message;
    }
}

// The two large numbers would turn into harmless-looking values if cut to 32 bits: 4294967297 is
// 2^32 + 1 and would become 1, and -9223372036854775808 would become 0. They must be reported as
// out of range instead. In the nested case the path has to lead through /children/0 to the
// component at fault.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenContent,
    ::testing::Values(
        BrokenCase{R"({"name":"a","components":[{"type":"Nope"}]})", "/components/0/type", "unknown component type"},
        BrokenCase{R"({"name":"a","components":[{"type":"Holder","sped":1}]})", "/components/0/sped", "unknown field"},
        BrokenCase{R"({"name":"a","components":[{"type":"Holder","count":"three"}]})", "/components/0/count", "whole number"},
        BrokenCase{R"({"name":"a","components":[{"type":"Holder","offset":[1,2]}]})", "/components/0/offset", "3 numbers"},
        BrokenCase{R"({"name":"a","components":[{"type":"Holder","count":4294967297}]})", "/components/0/count",
                   "out of range"},
        BrokenCase{R"({"name":"a","components":[{"type":"Holder","numbers":[1,-9223372036854775808]}]})",
                   "/components/0/numbers/1", "out of range"},
        BrokenCase{R"({"name":"a","children":[{"name":"b","components":[{"type":"Holder","target":"a/zz"}]}]})",
                   "/children/0/components/0/target", "broken reference"},
        BrokenCase{R"({"name":"a","components":[{"type":"Holder","recorder":"a"}]})", "/components/0/recorder",
                   "no component of the expected type"},
        BrokenCase{R"({"name":"a","components":[{"type":"Holder","prefab":{"template":"Prefabs/None"}}]})",
                   "/components/0/prefab", "Prefabs/None"},
        BrokenCase{R"({"name":"a","layer":"NoSuchLayer"})", "/layer", "unknown layer"},
        BrokenCase{R"({"name":"a","colour":[1,1,1]})", "/colour", "unknown key"},
        BrokenCase{R"({"template":"Prefabs/Walker","overrides":{"Hands":{}}})", "/overrides/Hands", "no object"}));

// Covers faults met on the way through files: a reference that fails during a whole scene load,
// and a document that breaks off after a key.
TEST_F(ContentTest, BadJsonAndBrokenSceneReferencesNameTheFile) {
    try {
        engine.loadSceneNow("broken_ref");
        FAIL();
    } catch (const engine::ContentError& error) {
        EXPECT_NE(std::string(error.what()).find("scenes/broken_ref.json: /objects/0/components/0/target"),
                  std::string::npos)
            << error.what();
    }
    EXPECT_EQ(engine.scene().name(), "");  // the failed load left the old scene as it was

    const auto folder = std::filesystem::temp_directory_path() / "tumbleway_bad_json";
    // Does nothing if the folder is left from an earlier run, and the stream below overwrites the
    // old file.
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "bad.json") << "{ \"name\": ";
    engine::Content content({folder});
    try {
        content.readJson("bad.json");
        FAIL();
    } catch (const engine::ContentError& error) {
        EXPECT_NE(std::string(error.what()).find("bad.json"), std::string::npos);
        EXPECT_NE(std::string(error.what()).find("invalid JSON"), std::string::npos);
    }
    // Neither a path that climbs out of the content folder nor an absolute one may be found,
    // whether or not such a file exists on the machine.
    EXPECT_FALSE(content.find("../etc/passwd"));
    EXPECT_FALSE(content.find("/etc/passwd"));
}

}  // namespace
