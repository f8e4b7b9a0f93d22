// Material files: what they may say, and how a broken one is reported (file and JSON path).
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include <gtest/gtest.h>

#include "engine/render/render_assets.h"

namespace {

// Gives a separate RenderAssets on each call, searching the folders listed in
// TUMBLEWAY_CONTENT_DIRS, a macro the build has to define. Textures, meshes and materials are
// therefore compared for sharing within one instance.
engine::RenderAssets contentAssets() { return engine::RenderAssets(engine::contentFinderFor(engine::splitContentDirs(TUMBLEWAY_CONTENT_DIRS))); }

TEST(MaterialFile, ValuesModesQueueAndKeywords) {
    engine::RenderAssets assets = contentAssets();
    const char* json = R"({
        "shader": "course/lit",
        "values": { "_Color": [1, 0.5, 0.25], "_Gloss": 0.7, "_MainTex": "noise", "_MainTex_ST": [2, 3, 0.5, 0] },
        "keywords": ["HIGH_RES"],
        "blend": "alpha", "cull": "off", "depthTest": "always", "depthWrite": false, "queue": "transparent"
    })";
    // The JSON comes from memory, so the path is only a label here; shaders and textures named in
    // the text are looked up through assets.sources().
    auto m = engine::parseMaterial(json, "materials/x.json", "x", assets.sources());
    EXPECT_EQ(m->name(), "x");
    EXPECT_EQ(m->shader()->name(), "course/lit");
    EXPECT_EQ(m->getColor("_Color"), glm::vec4(1, 0.5f, 0.25f, 1)) << "three numbers: an opaque colour";
    EXPECT_FLOAT_EQ(m->getFloat("_Gloss"), 0.7f);
    EXPECT_EQ(m->getVector("_MainTex_ST"), glm::vec4(2, 3, 0.5f, 0));
    EXPECT_EQ(m->getTexture("_MainTex"), assets.texture("noise")) << "textures are shared by name";
    EXPECT_EQ(m->keywords().size(), 1u);
    EXPECT_EQ(m->modes().blend, engine::BlendMode::Alpha);
    EXPECT_EQ(m->modes().cull, engine::CullMode::Off);
    EXPECT_EQ(m->modes().depthTest, engine::DepthTest::Always);
    EXPECT_FALSE(m->modes().depthWrite);
    EXPECT_EQ(m->renderQueue(), engine::render_queue::kTransparent);
}

TEST(MaterialFile, BrokenFilesNameTheFileAndThePath) {
    engine::RenderAssets assets = contentAssets();
    // The path is the JSON pointer that the error must carry. It goes as deep as the fault: in [1,
    // "x", 0] the bad element is /values/_Color/1, counting from 0, while a colour of one number
    // is wrong as a whole and gives /values/_Color. An unknown member is reported under its own
    // name, as /colour.
    struct Case {
        const char* json;
        const char* path;
    };
    const Case cases[] = {
        {R"({"values": {}})", "/shader"},
        {R"({"shader": "no/such"})", "/shader"},
        {R"({"shader": "course/lit", "values": {"_Color": [1, "x", 0]}})", "/values/_Color/1"},
        {R"({"shader": "course/lit", "values": {"_Color": [1]}})", "/values/_Color"},
        {R"({"shader": "course/lit", "values": {"_MainTex": "missing_texture"}})", "/values/_MainTex"},
        {R"({"shader": "course/lit", "blend": "glow"})", "/blend"},
        {R"({"shader": "course/lit", "queue": 2.5})", "/queue"},
        {R"({"shader": "course/lit", "colour": [1, 1, 1]})", "/colour"},
        {R"({"shader": "course/lit", "keywords": ["HIGH_RES", "SHINY"]})", "/keywords/1"},
        {R"({"shader": "course/lit",)", ""},
    };
    for (const Case& c : cases) {
        try {
            engine::parseMaterial(c.json, "materials/broken.json", "broken", assets.sources());
            // Reached only when nothing was thrown. It records the failure without leaving the
            // test, so the remaining rows still run.
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const engine::ContentError& e) {
            EXPECT_EQ(e.file(), "materials/broken.json") << c.json;
            EXPECT_EQ(e.jsonPath(), c.path) << c.json << " -> " << e.what();
        }
    }
}

TEST(MaterialFile, EveryContentMaterialLoads) {
    engine::RenderAssets assets = contentAssets();
    int loaded = 0;
    for (const auto& root : engine::splitContentDirs(TUMBLEWAY_CONTENT_DIRS)) {
        const auto folder = root / "materials";
        // A content root may have no materials folder, and iterating a missing one would throw.
        if (!std::filesystem::is_directory(folder)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            if (entry.path().extension() != ".json") continue;
            // A material's name is its path below the materials folder, without extension and with
            // forward slashes: materials/a/b.json is loaded as "a/b".
            const std::string name = std::filesystem::relative(entry.path(), folder).replace_extension().generic_string();
            EXPECT_NO_THROW(assets.material(name)) << name;
            ++loaded;
        }
    }
    // Without this, a wrong content path would find no files and the test would pass having
    // checked nothing.
    EXPECT_GE(loaded, 2);
    EXPECT_EQ(assets.material("blur_across"), assets.material("blur_across")) << "loaded once, shared";
    // A name that climbs out of the materials folder must end in a ContentError.
    EXPECT_THROW(assets.material("../project"), engine::ContentError);
}

TEST(MeshFile, BuiltInNamesAndUnknownOnes) {
    engine::RenderAssets assets = contentAssets();
    // Six faces of two triangles each.
    EXPECT_EQ(assets.mesh("box")->triangleCount(), 12u);
    EXPECT_EQ(assets.mesh("box"), assets.mesh("box"));
    EXPECT_THROW(assets.mesh("no_such_mesh"), engine::ContentError);
    EXPECT_THROW(assets.texture("no_such_texture"), engine::ContentError);
}

TEST(MeshFile, GeneratedShapesHaveSaneCounts) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("tw-meshes-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "meshes");
    // Answers with a path whether or not the file exists. It holds the folder by reference, so it
    // must not outlive it.
    const engine::ContentFinder finder = [&](std::string_view relative) -> std::optional<std::filesystem::path> {
        return folder / relative;
    };
    struct Case {
        const char* json;
        const char* path;  // nullptr: it loads
    };
    // The counts must be whole numbers within limits: 10000000 segments are too many, 2 are too
    // few for a cylinder, and 6.5 sides are no whole number. The last row shows that a large but
    // permitted count still loads.
    for (const Case& c : {Case{R"({"shape": "pipe_straight", "segments": 10000000})", "/segments"},
                          Case{R"({"shape": "pipe_turn", "steps": 1e300})", "/steps"},
                          Case{R"({"shape": "cylinder", "segments": 2})", "/segments"},
                          Case{R"({"shape": "gem", "sides": 6.5})", "/sides"},
                          Case{R"({"shape": "sphere", "subdivisions": 9})", "/subdivisions"},
                          Case{R"({"shape": "hills", "cells": 0})", "/cells"},
                          Case{R"({"shape": "belt_loop", "steps": 256})", nullptr}}) {
        // Each row overwrites the same file; the temporary stream closes it before loadMeshFile
        // reads it.
        std::ofstream(folder / "meshes/odd.json") << c.json;
        try {
            const auto mesh = engine::loadMeshFile("odd", finder);
            EXPECT_EQ(c.path, nullptr) << c.json << " loaded";
            EXPECT_GT(mesh->triangleCount(), 0u);
        } catch (const engine::ContentError& e) {
            // This has to stop the test, because the next line would compare the error's path with
            // a null pointer.
            ASSERT_NE(c.path, nullptr) << c.json << ": " << e.what();
            EXPECT_EQ(e.jsonPath(), c.path) << c.json << " -> " << e.what();
        }
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
