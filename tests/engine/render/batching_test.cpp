// Instanced drawing: renderers sharing a mesh and a material go out as one draw, with their
// property-block values as instance data; the null device counts what would be drawn.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/render/batch2d.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/null_device.h"
#include "engine/render/render_context.h"
#include "engine/render/render_setup.h"
#include "engine/render/render_system.h"
#include "engine/render/shader_globals.h"

namespace {

// Records the instance data of every draw.
class RecordingDevice : public engine::NullDevice {
public:
    // The floats are copied so that they outlive the call. The block stays a borrowed pointer,
    // good for comparing addresses while the test's own ShaderValues lives.
    struct Draw {
        int instances;
        std::vector<float> data;
        const engine::ShaderValues* block;
    };
    std::vector<Draw> draws;
    void draw(const engine::DrawCall& call) override {
        // Passing the call on keeps the base class's counts going, which the Batch2D test reads
        // through stats().
        NullDevice::draw(call);
        // A draw without a shader is taken to carry one 4x4 matrix per instance, hence 16 floats.
        // With a shader, the size also includes its instanced properties.
        const int floats = call.shader ? call.shader->instanceFloats() : 16;
        std::vector<float> data;
        if (call.instanceData) data.assign(call.instanceData, call.instanceData + floats * call.instanceCount);
        draws.push_back({call.instanceCount, std::move(data), call.values.block});
    }
};

// GoogleTest builds a new fixture for each test, so the list and the recorded draws start empty
// every time.
class BatchingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The shader has one property of each kind: _Color is instanced and may vary within a
        // draw, while _Other is a plain uniform and may not. An instance is laid out as 16 matrix
        // floats followed by _Color, so red sits at offset 16 and green at 17.
        const char* text = R"(#pragma instanced vec4 _Color
#pragma default _Color 1 1 1 1
#ifdef VERTEX
void main() { gl_Position = vec4(0.0); }
#endif
#ifdef FRAGMENT
uniform float _Other;
void main() { o_color = vec4(_Other); }
#endif
)";
        shader = engine::Shader::fromSource("test/instanced", text);
        a = std::make_shared<engine::Material>(shader, "a");
        b = std::make_shared<engine::Material>(shader, "b");
        // Material a is green while b keeps the white default from the shader text, so a's colour
        // in the instance data cannot be mistaken for the default.
        a->setColor("_Color", {0, 1, 0, 1});
    }
    // The item is built from raw pointers, so mesh, material and block must stay alive until the
    // list has been submitted.
    engine::DrawItem item(const std::shared_ptr<engine::Mesh>& mesh, const std::shared_ptr<engine::Material>& m,
                          const engine::ShaderValues* block = nullptr, float x = 0.0f) {
        engine::DrawItem i{mesh.get(), m.get(), block, glm::mat4(1.0f), 0.0f};
        // glm stores matrices by column, so the x of column 3 becomes float 3 * 4 + 0 = 12 of the
        // instance. The tests use it as a tag to tell which item landed where.
        i.model[3].x = x;
        return i;
    }
    std::shared_ptr<engine::Shader> shader;
    std::shared_ptr<engine::Material> a, b;
    std::shared_ptr<engine::Mesh> box = engine::shapes::box(), gem = engine::shapes::gem();
    engine::ShaderGlobals globals;
    RecordingDevice device;
    engine::DrawList list;
};

TEST_F(BatchingTest, SharedMeshAndMaterialMakeOneInstancedDraw) {
    for (int i = 0; i < 100; ++i) list.add(item(box, a, nullptr, static_cast<float>(i)));
    list.submit(device, globals);
    ASSERT_EQ(device.draws.size(), 1u);
    EXPECT_EQ(device.draws[0].instances, 100);
    // Each instance carries its own placement and the material's colour.
    const int floats = shader->instanceFloats();
    // Item 42 was placed at x = 42. Finding it in slot 42 also shows that items at equal distance
    // keep the order in which they were added.
    EXPECT_FLOAT_EQ(device.draws[0].data[static_cast<std::size_t>(floats * 42 + 12)], 42.0f);
    EXPECT_FLOAT_EQ(device.draws[0].data[static_cast<std::size_t>(floats * 42 + 17)], 1.0f) << "green of _Color";
}

TEST_F(BatchingTest, InstancedBlockValuesStayInTheRunOthersBreakIt) {
    engine::ShaderValues red, other;
    red.set("_Color", glm::vec4(1, 0, 0, 1));
    other.set("_Other", 0.5f);
    // Items 0 and 4 carry the red block and the other six have none. All eight must still share a
    // draw, because the block sets nothing but the instanced _Color.
    for (int i = 0; i < 8; ++i) list.add(item(box, a, i % 4 == 0 ? &red : nullptr, static_cast<float>(i)));
    list.add(item(box, a, &other, 9.0f));
    list.submit(device, globals);
    ASSERT_EQ(device.draws.size(), 2u) << "a block with a non-instanced value is drawn by itself";
    // The order of the two draws is left open, so they are told apart by their instance count.
    const auto& run = device.draws[0].instances == 8 ? device.draws[0] : device.draws[1];
    const auto& lone = device.draws[0].instances == 8 ? device.draws[1] : device.draws[0];
    EXPECT_EQ(lone.instances, 1);
    EXPECT_EQ(lone.block, &other) << "its block reaches the uniforms";
    const int floats = shader->instanceFloats();
    int redOnes = 0;
    // Each comparison adds 0 or 1. Instances without the block take green from material a, whose
    // red is 0, so just the two red ones count.
    for (int i = 0; i < 8; ++i) redOnes += run.data[static_cast<std::size_t>(floats * i + 16)] == 1.0f;
    EXPECT_EQ(redOnes, 2) << "block colours travel per instance";
}

TEST_F(BatchingTest, DifferentMeshesOrMaterialsAreSeparateDraws) {
    // The three kinds are added in turn, so no two neighbours match. Getting 3 draws of 4 instead
    // of 12 single ones means the list groups items rather than merging adjacent ones.
    for (int i = 0; i < 4; ++i) {
        list.add(item(box, a));
        list.add(item(gem, a));
        list.add(item(box, b));
    }
    list.submit(device, globals);
    EXPECT_EQ(device.draws.size(), 3u);
    for (const auto& d : device.draws) EXPECT_EQ(d.instances, 4);
}

TEST_F(BatchingTest, TransparentQueueDrawsBackToFront) {
    auto glass = std::make_shared<engine::Material>(shader, "glass");
    glass->setRenderQueue(engine::render_queue::kTransparent);
    // The two glass items use different meshes, so they cannot merge and their order stays visible
    // as separate draws.
    auto near = item(box, glass, nullptr, 1.0f), far = item(gem, glass, nullptr, 2.0f);
    near.distance = 1.0f;
    far.distance = 50.0f;
    list.add(near);
    list.add(far);
    // Added last and with a distance of 0, this item would come last if distance alone decided.
    // Its render queue has to put it first.
    list.add(item(box, a, nullptr, 3.0f));
    list.submit(device, globals);
    ASSERT_EQ(device.draws.size(), 3u);
    EXPECT_FLOAT_EQ(device.draws[0].data[12], 3.0f) << "opaque first";
    EXPECT_FLOAT_EQ(device.draws[1].data[12], 2.0f) << "then the far transparent one";
    EXPECT_FLOAT_EQ(device.draws[2].data[12], 1.0f);
}

TEST_F(BatchingTest, OpaqueRunsGoNearestFirstAndStayWhole) {
    // Material b's pieces are nearer than a's: b's run comes first, each run near to far, so the
    // depth test spares what lies behind.
    const std::vector<std::pair<const std::shared_ptr<engine::Material>*, float>> pieces = {
        {&a, 30.0f}, {&b, 9.0f}, {&a, 10.0f}, {&b, 4.0f}, {&a, 20.0f}};
    // The distance is also used as the x position, so the recorded float 12 shows the sorted order
    // directly. Material b's nearest piece is at 4 and a's at 10, which puts b's run first.
    for (const auto& [material, distance] : pieces) {
        auto piece = item(box, *material, nullptr, distance);
        piece.distance = distance;
        list.add(piece);
    }
    list.submit(device, globals);
    ASSERT_EQ(device.draws.size(), 2u);
    const auto floats = static_cast<std::size_t>(shader->instanceFloats());
    const std::vector<std::vector<float>> expected = {{4.0f, 9.0f}, {10.0f, 20.0f, 30.0f}};
    for (std::size_t d = 0; d < expected.size(); ++d) {
        ASSERT_EQ(device.draws[d].instances, static_cast<int>(expected[d].size()));
        for (std::size_t k = 0; k < expected[d].size(); ++k) EXPECT_FLOAT_EQ(device.draws[d].data[floats * k + 12], expected[d][k]);
    }
}

TEST(Batch2DTest, QuadsShareADrawUntilTheTextureOrClipChanges) {
    RecordingDevice device;
    engine::ShaderGlobals globals;
    auto sprite = std::make_shared<engine::Material>(engine::Shader::fromSource("sprite", "void main() {}\n"), "sprite");
    engine::Batch2D batch(device, globals, sprite);
    auto t1 = engine::Texture::solid(255, 0, 0, 255, "red"), t2 = engine::Texture::solid(0, 255, 0, 255, "green");
    batch.begin(640, 360);
    batch.setTexture(t1);
    for (int i = 0; i < 10; ++i) batch.quad({10.0f * i, 0, 8, 8}, glm::vec4(1));
    // Setting the texture already in use must not end the running draw, so the next quad joins the
    // ten before it.
    batch.setTexture(t1);
    batch.quad({0, 20, 8, 8}, glm::vec4(1));
    batch.setTexture(t2);
    batch.quad({0, 40, 8, 8}, glm::vec4(1));
    batch.setClip(engine::Rect{0, 0, 100, 100});
    batch.quad({0, 60, 8, 8}, glm::vec4(1));
    batch.end();
    // The three draws hold 11 quads with t1, one with t2, and one with t2 under the clip. That
    // makes 13 quads of two triangles each.
    EXPECT_EQ(batch.flushes(), 3);
    EXPECT_EQ(device.stats().triangles, 2 * 13);
}

// Renderers registered through the engine: enable, disable and removal reach the registry.
TEST(RenderRegistryTest, RenderersComeAndGoWithTheirObjects) {
    engine::registerRenderComponents();
    engine::Engine game(engine::Content::fromSearchPath(TUMBLEWAY_CONTENT_DIRS), engine::ProjectSettings{});
    // With no window passed in, the context runs on the null device, so the test needs no display
    // and can still read the draw counts.
    engine::RenderContext& context = engine::attachRenderer(game, nullptr);
    EXPECT_TRUE(context.isNull());
    engine::GameObject& camera = game.scene().createObject("Camera");
    camera.addComponent<engine::Camera>().clear = engine::CameraClear::Colour;
    camera.transform().setPosition({0, 0, -10});
    auto material = context.assets().material("test_tile");
    std::vector<engine::GameObject*> pieces;
    for (int i = 0; i < 50; ++i) {
        engine::GameObject& piece = game.scene().createObject("Piece");
        auto& r = piece.addComponent<engine::MeshRenderer>();
        r.setMesh(context.assets().mesh("tile"));
        r.setSharedMaterial(material);
        pieces.push_back(&piece);
    }
    // Adding the component registers it at once, with no frame run in between.
    EXPECT_EQ(context.registry().renderers().size(), 50u);
    // Three different ways to leave: an inactive object, a disabled component and a destroyed
    // object. The first two take effect at once, the third at the end of the frame.
    pieces[0]->setActive(false);
    pieces[1]->getComponent<engine::MeshRenderer>()->setEnabled(false);
    pieces[2]->destroy();
    game.runFrame(0.02);  // the removed one is still drawn in the frame it was removed in
    // 50 less the inactive and the disabled piece is 48; the destroyed one still counts here.
    // After the frame it has left the registry too, hence 47 below.
    EXPECT_EQ(context.device().stats().instances, 48);
    EXPECT_EQ(context.registry().renderers().size(), 47u);
    game.runFrame(0.02);
    EXPECT_EQ(context.device().stats().drawCalls, 1) << "47 pieces of one mesh and material: one draw";
    // The counts cover one frame only; if they added up, this would read 48 + 47 = 95.
    EXPECT_EQ(context.device().stats().instances, 47);
    EXPECT_EQ(engine::Camera::main(game), camera.getComponent<engine::Camera>());
}

}  // namespace
