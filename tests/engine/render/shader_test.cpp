// Shader files: the pragmas, the per-platform first lines, and every content shader compiling
// in every keyword variant on the GL device.
#include <filesystem>
#include <set>

#include <gtest/gtest.h>

#include "engine/render/gl_device.h"
#include "engine/render/render_assets.h"
#include "render_fixture.h"

namespace {

TEST(Shader, PragmasDeclareKeywordsInstancedValuesAndDefaults) {
    const char* text = R"(#pragma keywords HIGH_RES FOO
#pragma instanced vec4 _Color
#pragma instanced float _T
#pragma default _Color 1 0.5 0.25 1
#pragma default _Gloss 0.3
#ifdef VERTEX
void main() { gl_Position = vec4(_T); }
#endif
)";
    std::string error;
    auto shader = engine::Shader::fromSource("test", text, &error);
    ASSERT_NE(shader, nullptr) << error;
    ASSERT_EQ(shader->keywords().size(), 2u);
    ASSERT_EQ(shader->instancedValues().size(), 2u);
    EXPECT_EQ(shader->instanceFloats(), 16 + 4 + 1);
    // find() may give null, so a missing default turns into a zero vector and fails the comparison
    // instead of crashing the test.
    EXPECT_EQ(shader->defaults().find("_Color") ? std::get<glm::vec4>(*shader->defaults().find("_Color")) : glm::vec4(0),
              glm::vec4(1, 0.5f, 0.25f, 1));
    EXPECT_FLOAT_EQ(engine::shaderFloat(shader->defaults().find("_Gloss"), 0), 0.3f);

    const std::vector<engine::ShaderValueId> global{engine::shaderValueId("FOO")};
    const std::vector<engine::ShaderValueId> own{engine::shaderValueId("HIGH_RES"), engine::shaderValueId("UNRELATED")};
    // FOO comes from the global list and HIGH_RES from the shader's own, which sets both bits: 1 +
    // 2 = 3. UNRELATED is not declared and adds none.
    const std::uint64_t variant = shader->variantFor(global, own);
    EXPECT_EQ(variant, 3u) << "a keyword on either list counts; unknown ones do not";
    const std::string desktop = shader->stageSource(engine::ShaderStage::Vertex, variant, engine::ShaderDialect::Gl33);
    const std::string phone = shader->stageSource(engine::ShaderStage::Fragment, 0, engine::ShaderDialect::Es30);
    // rfind with position 0 can match only at the very start, so this means "begins with". GLSL
    // demands that the version line precede all other code.
    EXPECT_EQ(desktop.rfind("#version 330 core\n", 0), 0u);
    EXPECT_NE(desktop.find("#define HIGH_RES 1"), std::string::npos);
    EXPECT_NE(desktop.find("in vec4 _Color;"), std::string::npos);
    EXPECT_EQ(desktop.find("#pragma"), std::string::npos) << "the loader's pragmas do not reach the compiler";
    // GLSL ES gives fragment shaders no default precision for floats, so the source must state one
    // before any float is declared.
    EXPECT_EQ(phone.rfind("#version 300 es\nprecision highp float;", 0), 0u);
    EXPECT_EQ(phone.find("#define HIGH_RES"), std::string::npos);
    EXPECT_EQ(phone.find("in vec4 _Color;"), std::string::npos) << "instance values are vertex inputs only";
}

TEST(Shader, BadPragmasAndMissingFilesAreNamed) {
    std::string error;
    // The type mat3 is refused for an instanced value, and the error must contain the name given
    // to fromSource.
    EXPECT_EQ(engine::Shader::fromSource("bad", "#pragma instanced mat3 _M\n", &error), nullptr);
    EXPECT_NE(error.find("bad"), std::string::npos);
    EXPECT_EQ(engine::Shader::fromSource("bad", "#pragma default _X one\n", &error), nullptr);
    engine::ContentFinder finder = engine::contentFinderFor(engine::splitContentDirs(TUMBLEWAY_CONTENT_DIRS));
    // Written out rather than with EXPECT_THROW because the message is checked too: it must give
    // the path below the content root, with folder and extension.
    try {
        engine::loadShaderFile("no/such/shader", finder);
        FAIL() << "a missing shader must throw";
    } catch (const engine::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("shaders/no/such/shader.glsl"), std::string::npos) << e.what();
    }
    EXPECT_THROW(engine::loadShaderFile("../outside", finder), engine::ContentError);
}

using ShaderCompileTest = render_test::OffscreenTest;

// The names of every content shader outside lib/ (the include files).
std::set<std::string> contentShaderNames() {
    // A set, so a shader present in more than one content root is listed and compiled once.
    std::set<std::string> names;
    for (const auto& root : engine::splitContentDirs(TUMBLEWAY_CONTENT_DIRS)) {
        const auto folder = root / "shaders";
        if (!std::filesystem::is_directory(folder)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            if (entry.path().extension() != ".glsl") continue;
            // The file shaders/fx/blur.glsl becomes "fx/blur", the form that assets.shader()
            // takes.
            const std::string name = std::filesystem::relative(entry.path(), folder).replace_extension().generic_string();
            if (name.rfind("lib/", 0) != 0) names.insert(name);
        }
    }
    return names;
}

// Compiles every variant (every combination of its keywords) of every content shader.
int compileEveryVariant(engine::GlDevice& device, engine::RenderAssets& assets) {
    // Returned so that callers can tell "all compiled" from "nothing was found".
    int compiled = 0;
    for (const std::string& name : contentShaderNames()) {
        std::shared_ptr<engine::Shader> shader = assets.shader(name);
        // n keywords give 2^n masks: two give 0 to 3, and none still gives the single variant 0.
        // The 1 is widened to 64 bits before the shift to match the type of the mask.
        for (std::uint64_t v = 0; v < (std::uint64_t{1} << shader->keywords().size()); ++v) {
            std::string error;
            // EXPECT rather than ASSERT, so one run lists all the variants that fail.
            EXPECT_TRUE(device.prepare(*shader, v, &error)) << name << ": " << error;
            ++compiled;
        }
    }
    return compiled;
}

TEST_F(ShaderCompileTest, EveryContentShaderCompilesInEveryVariant) {
    // The cast is unchecked and relies on the fixture's renderer using a GlDevice.
    EXPECT_GT(compileEveryVariant(static_cast<engine::GlDevice&>(context->device()), context->assets()), 0);
    const std::set<std::string> names = contentShaderNames();
    // A count above zero would not notice one of these going missing.
    for (const char* needed : {"course/lit", "course/unlit", "engine/blit", "engine/sprite", "engine/sky", "engine/text", "engine/particle", "fx/blur"})
        EXPECT_TRUE(names.count(needed)) << needed;
}

}  // namespace

namespace {

// The same shaders through an OpenGL ES 3.0 context, as a phone would compile them.
TEST(ShaderEs, EveryContentShaderCompilesAsGlslEs300) {
    engine::WindowOptions options;
    options.width = 64;
    options.height = 64;
    options.offscreen = true;
    options.hidden = true;
    options.openGlEs = true;
    std::string error;
    auto window = engine::Window::create(options, &error);
    ASSERT_NE(window, nullptr) << error;
    {
        // The device and the assets live in an inner block so that they are destroyed while the
        // window's GL context still exists.
        engine::GlDevice device(engine::ShaderDialect::Es30);
        // Makes sure the driver really gave an ES context; otherwise the shaders would be tried
        // against the wrong compiler.
        ASSERT_NE(device.description().find("OpenGL ES"), std::string::npos) << device.description();
        engine::RenderAssets assets(engine::contentFinderFor(engine::splitContentDirs(TUMBLEWAY_CONTENT_DIRS)));
        const int compiled = compileEveryVariant(device, assets);
        EXPECT_GT(compiled, 0);
    }
}

}  // namespace
