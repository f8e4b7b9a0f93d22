// Content that would exhaust the loader: nesting without end, numbers no double holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "core_fixture.h"
#include "engine/core/content_error.h"
#include "engine/core/load_context.h"
#include "engine/core/object_loader.h"
#include "engine/core/project_settings.h"

namespace {

// Wraps one leaf in the given number of parents, so levels = 2 gives three objects: n holding n
// holding leaf. All openings are written first, then the same number of closings.
std::string nestedChildren(int levels) {
    std::string json;
    for (int i = 0; i < levels; ++i) json += R"({"name":"n","children":[)";
    json += R"({"name":"leaf"})";
    for (int i = 0; i < levels; ++i) json += "]}";
    return json;
}

// Adds a temporary content folder to the engine fixture. The process id in its name keeps test
// processes running at the same time from sharing, and deleting, each other's files.
struct LimitsTest : fixture::CoreTest {
    LimitsTest() {
        std::filesystem::create_directories(folder);
        content = engine::Content({folder});
    }
    ~LimitsTest() override { std::filesystem::remove_all(folder); }
    // Gives back the message of the ContentError that reading raises, or an empty string when
    // reading succeeds. The stream is a temporary, so the file is closed and complete before it is
    // read.
    std::string readError(const std::string& name, const std::string& text) {
        std::ofstream(folder / name) << text;
        try {
            content.readJson(name);
        } catch (const engine::ContentError& error) {
            return error.what();
        }
        return "";
    }
    // Parses the text directly and hands it to the object loader, so this route does not pass
    // through readJson. The path given to the context serves as the name in messages; no such file
    // is written.
    std::string loaderError(const std::string& text) {
        engine::LoadContext context("templates/deep.json", engine.assets(), &engine.templates());
        engine::ObjectLoader loader(context, &engine.project());
        try {
            auto object = loader.build(engine::Json::parse(text));
        } catch (const engine::ContentError& error) {
            return error.what();
        }
        return "";
    }
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tumbleway_limits_" + std::to_string(::getpid()));
    engine::Content content;
};

TEST_F(LimitsTest, DeepNestingIsAContentFaultWithFileAndPath) {
    const std::string deep = readError("deep.json", nestedChildren(20000));
    // The path grows with each level, so a failure prints just the start of the message here and
    // its end below.
    EXPECT_NE(deep.find("deep.json: /children/0/children/0/"), std::string::npos) << deep.substr(0, 200);
    EXPECT_NE(deep.find("nested deeper than"), std::string::npos) << deep.substr(deep.size() - 100);
    // Below the file limit the loader's own bound still names the place.
    const std::string objects = loaderError(nestedChildren(100));
    EXPECT_NE(objects.find("templates/deep.json: /children/0/children/0/"), std::string::npos) << objects.substr(0, 200);
    EXPECT_NE(objects.find("objects nested deeper than"), std::string::npos) << objects;
    // Content as deep as ours loads.
    EXPECT_EQ(loaderError(nestedChildren(20)), "");
    // Twenty levels must pass both bounds, the one in readJson as well as the loader's.
    EXPECT_EQ(readError("ok.json", nestedChildren(20)), "");
}

TEST_F(LimitsTest, ANumberNoDoubleHoldsNamesTheFile) {
    // The largest double is about 1.8e308, so 1e400 has to be refused while the text is parsed,
    // before a component could receive it.
    const std::string error = readError("huge.json", R"({"name":"a","components":[{"type":"Holder","speed":1e400}]})");
    EXPECT_NE(error.find("huge.json"), std::string::npos) << error;
    EXPECT_NE(error.find("invalid JSON"), std::string::npos) << error;
}

}  // namespace

namespace {

TEST_F(LimitsTest, ProjectSettingsRefuseUnknownKeysAndStepsNoGameCanRun) {
    struct Case {
        const char* project;
        const char* where;
    };
    // Each project has a single fault: a misspelt key at the root, a misspelt key inside physics,
    // or a value out of range. The second string joins file and JSON path, so the message must
    // hold both together.
    const Case cases[] = {
        {R"({"scenes":["A"],"sceens":["B"]})", "project.json: /sceens"},
        {R"({"scenes":["A"],"physics":{"fixedStep":0.02,"gravty":[0,-1,0]}})", "project.json: /physics/gravty"},
        {R"({"scenes":["A"],"physics":{"fixedStep":1e-7}})", "project.json: /physics/fixedStep"},
        {R"({"scenes":["A"],"time":{"maximumDeltaTime":50}})", "project.json: /time/maximumDeltaTime"},
    };
    for (const Case& c : cases) {
        // Opening the stream empties the file, so each case replaces the one before.
        std::ofstream(folder / "project.json") << c.project;
        try {
            engine::ProjectSettings::load(content, "project.json");
            // Reached when load did not throw. It records a failure without leaving the loop, so
            // the other cases still run.
            ADD_FAILURE() << "accepted " << c.project;
        } catch (const engine::ContentError& error) {
            EXPECT_NE(std::string(error.what()).find(c.where), std::string::npos) << error.what();
        }
    }
    // An ordinary step of 0.01 must still load, which shows that the range check does not refuse
    // everything.
    std::ofstream(folder / "project.json") << R"({"scenes":["A"],"physics":{"fixedStep":0.01}})";
    EXPECT_FLOAT_EQ(engine::ProjectSettings::load(content, "project.json").fixedStep, 0.01f);
}

}  // namespace
