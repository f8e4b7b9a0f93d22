// Frame cost at 1280x720 offscreen: 2,000 course pieces in 10 shared materials (a quarter with
// property blocks) through the engine, against the same triangles drawn by a minimal instanced
// GL loop; and the same scene with a tenth-size two-pass blur on. Every frame is finished with
// glFinish before it is timed (the offscreen swap finishes nothing).
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/engine.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_context.h"
#include "engine/render/render_setup.h"
#include "engine/render/render_system.h"
#include "engine/render/render_texture.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720, kPieces = 2000, kMaterials = 10, kFrames = 60;

double percentile(std::vector<double> samples, double p) {
    std::sort(samples.begin(), samples.end());
    return samples[static_cast<std::size_t>(p * static_cast<double>(samples.size() - 1))];
}

// Milliseconds of one finished frame.
template <class Frame>
double timeFrame(Frame&& frame) {
    const auto start = std::chrono::steady_clock::now();
    frame();
    glFinish();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The game's blur: the camera draws at a tenth of the screen, two passes, stretched back over it.
class BenchBlur : public engine::Behaviour {
public:
    std::shared_ptr<engine::Material> pass1, pass2;
    std::shared_ptr<engine::RenderTexture> small, one, two;
    void onPreRender() override { gameObject().getComponent<engine::Camera>()->setTargetTexture(small); }
    bool wantsRenderImage() const override { return true; }
    void onRenderImage(engine::RenderTexture& src, engine::RenderTexture& dst) override {
        auto& context = *engine()->service<engine::RenderContext>();
        context.blit(src, *one, pass1.get());
        context.blit(*one, *two, pass2.get());
        context.blit(*two, dst);
    }
    void onPostRender() override {
        gameObject().getComponent<engine::Camera>()->setTargetTexture(nullptr);
        engine()->service<engine::RenderContext>()->drawTexture({0, 0, kWidth, kHeight}, small);
    }
};

struct Piece {
    std::shared_ptr<engine::Mesh> mesh;
    glm::mat4 model;
    glm::vec4 colour;
};

// The speed of light: one VAO per mesh, one instanced draw per mesh, a per-vertex lit shader.
class MinimalLoop {
public:
    explicit MinimalLoop(const std::vector<Piece>& pieces, const glm::mat4& viewProjection) : viewProjection_(viewProjection) {
        const char* vs = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 4) in mat4 a_model;
layout(location = 8) in vec4 a_colour;
uniform mat4 u_viewProj;
out vec3 v_colour;
void main() {
    vec3 n = normalize(mat3(a_model) * a_normal);
    v_colour = a_colour.rgb * (0.45 + 0.55 * max(dot(n, normalize(vec3(-0.35, 0.82, -0.45))), 0.0));
    gl_Position = u_viewProj * (a_model * vec4(a_position, 1.0));
})";
        const char* fs = R"(#version 330 core
in vec3 v_colour;
layout(location = 0) out vec4 o_color;
void main() { o_color = vec4(v_colour, 1.0); })";
        program_ = glCreateProgram();
        for (auto [kind, text] : {std::pair{GL_VERTEX_SHADER, vs}, std::pair{GL_FRAGMENT_SHADER, fs}}) {
            GLuint s = glCreateShader(kind);
            glShaderSource(s, 1, &text, nullptr);
            glCompileShader(s);
            glAttachShader(program_, s);
            glDeleteShader(s);
        }
        glLinkProgram(program_);
        std::map<const engine::Mesh*, std::vector<float>> byMesh;
        for (const Piece& p : pieces) {
            auto& data = byMesh[p.mesh.get()];
            data.insert(data.end(), glm::value_ptr(p.model), glm::value_ptr(p.model) + 16);
            data.insert(data.end(), glm::value_ptr(p.colour), glm::value_ptr(p.colour) + 4);
            if (groups_.empty() || groups_.back().mesh != p.mesh.get()) {
                bool known = false;
                for (const auto& g : groups_) known = known || g.mesh == p.mesh.get();
                if (!known) groups_.push_back({p.mesh.get(), 0, 0, 0, 0, {}});
            }
        }
        for (Group& g : groups_) {
            g.data = byMesh[g.mesh];
            g.count = static_cast<GLsizei>(g.data.size() / 20);
            glGenVertexArrays(1, &g.vao);
            glBindVertexArray(g.vao);
            GLuint vbo, ibo;
            glGenBuffers(1, &vbo);
            glGenBuffers(1, &ibo);
            glGenBuffers(1, &g.instances);
            glBindBuffer(GL_ARRAY_BUFFER, vbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.mesh->vertices().size() * sizeof(engine::Vertex)), g.mesh->vertices().data(), GL_STATIC_DRAW);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(engine::Vertex), reinterpret_cast<void*>(offsetof(engine::Vertex, position)));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(engine::Vertex), reinterpret_cast<void*>(offsetof(engine::Vertex, normal)));
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.mesh->indices().size() * 4), g.mesh->indices().data(), GL_STATIC_DRAW);
            g.indexCount = static_cast<GLsizei>(g.mesh->indices().size());
            glBindBuffer(GL_ARRAY_BUFFER, g.instances);
            for (int c = 0; c < 5; ++c) {
                glEnableVertexAttribArray(static_cast<GLuint>(c < 4 ? 4 + c : 8));
                glVertexAttribPointer(static_cast<GLuint>(c < 4 ? 4 + c : 8), 4, GL_FLOAT, GL_FALSE, 80, reinterpret_cast<void*>(static_cast<std::uintptr_t>(c * 16)));
                glVertexAttribDivisor(static_cast<GLuint>(c < 4 ? 4 + c : 8), 1);
            }
        }
    }
    long long triangles() const {
        long long t = 0;
        for (const Group& g : groups_) t += static_cast<long long>(g.indexCount / 3) * g.count;
        return t;
    }
    void frame() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0.86f, 0.93f, 1.0f, 1.0f);
        glDepthMask(GL_TRUE);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_BLEND);
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(program_);
        glUniformMatrix4fv(glGetUniformLocation(program_, "u_viewProj"), 1, GL_FALSE, glm::value_ptr(viewProjection_));
        for (Group& g : groups_) {
            glBindVertexArray(g.vao);
            // A real loop uploads the placements every frame, as things move.
            glBindBuffer(GL_ARRAY_BUFFER, g.instances);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.data.size() * sizeof(float)), g.data.data(), GL_STREAM_DRAW);
            glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, g.count);
        }
    }

private:
    struct Group {
        const engine::Mesh* mesh;
        GLuint vao, instances;
        GLsizei indexCount, count;
        std::vector<float> data;
    };
    GLuint program_ = 0;
    glm::mat4 viewProjection_;
    std::vector<Group> groups_;
};

void BM_Render2000Pieces(benchmark::State& state) {
    engine::registerRenderComponents();
    engine::WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.offscreen = true;
    options.hidden = true;
    std::string error;
    auto window = engine::Window::create(options, &error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    double engineP50 = 0, minimalP50 = 0, blurP50 = 0, engineP99 = 0;
    long long engineTriangles = 0, minimalTriangles = 0;
    int drawCalls = 0;
    for (auto _ : state) {
        auto game = std::make_unique<engine::Engine>(engine::Content::fromSearchPath(TUMBLEWAY_CONTENT_DIRS), engine::ProjectSettings{});
        engine::RenderContext& context = engine::attachRenderer(*game, window.get());
        const char* meshes[] = {"tile", "board", "pipe_straight", "road_straight", "box", "gem", "cylinder", "tile", "board", "box"};
        std::vector<std::shared_ptr<engine::Material>> materials;
        for (int m = 0; m < kMaterials; ++m) {
            auto material = std::make_shared<engine::Material>(context.assets().shader("course/lit"), "bench " + std::to_string(m));
            material->setColor("_Color", {0.4f + 0.06f * m, 0.8f - 0.05f * m, 0.5f, 1});
            materials.push_back(material);
        }
        std::vector<Piece> pieces;
        for (int i = 0; i < kPieces; ++i) {
            const int m = i % kMaterials;
            engine::GameObject& piece = game->scene().createObject("Piece");
            piece.transform().setPosition({(i % 40) * 1.3f - 26.0f, 0, (i / 40) * 1.3f});
            auto& r = piece.addComponent<engine::MeshRenderer>();
            r.setMesh(context.assets().mesh(meshes[m]));
            r.setSharedMaterial(materials[static_cast<std::size_t>(m)]);
            glm::vec4 colour = materials[static_cast<std::size_t>(m)]->getColor("_Color");
            if (i % 4 == 0) {
                engine::PropertyBlock block;
                colour = {1.0f, 0.45f, 0.3f, 1};
                block.setColor("_Color", colour);
                r.setPropertyBlock(block);
            }
            pieces.push_back({r.mesh(), piece.transform().localToWorldMatrix(), colour});
        }
        engine::GameObject& cameraObject = game->scene().createObject("Camera");
        auto& camera = cameraObject.addComponent<engine::Camera>();
        camera.farClip = 300.0f;
        camera.clear = engine::CameraClear::Sky;
        cameraObject.transform().setPosition({0, 40, -12});
        cameraObject.transform().lookAt({0, 0, 34});

        MinimalLoop minimal(pieces, camera.projectionMatrix(static_cast<float>(kWidth) / kHeight) * camera.viewMatrix());
        minimalTriangles = minimal.triangles();
        auto& blur = cameraObject.addComponent<BenchBlur>();
        blur.pass1 = context.assets().material("blur_across");
        blur.pass2 = context.assets().material("blur_down");
        for (auto* t : {&blur.small, &blur.one, &blur.two}) *t = std::make_shared<engine::RenderTexture>(kWidth / 10, kHeight / 10, 16);
        for (const auto& pass : {blur.pass1, blur.pass2}) {
            pass->setFloat("_Width", kWidth / 10.0f);
            pass->setFloat("_Height", kHeight / 10.0f);
        }
        // The three kinds of frame take turns, so that a busy machine slows them alike.
        std::vector<double> engineMs, minimalMs, blurMs;
        for (int i = 0; i < kFrames + 5; ++i) {
            blur.setEnabled(false);
            const double plain = timeFrame([&] { game->runFrame(1.0 / 60.0); });
            if (i == 0) {
                drawCalls = context.device().stats().drawCalls;
                engineTriangles = context.device().stats().triangles;
            }
            const double bare = timeFrame([&] { minimal.frame(); });
            glBindVertexArray(0);
            blur.setEnabled(true);
            const double blurred = timeFrame([&] { game->runFrame(1.0 / 60.0); });
            if (i < 5) continue;  // the first frames upload and compile
            engineMs.push_back(plain);
            minimalMs.push_back(bare);
            blurMs.push_back(blurred);
        }
        engineP50 = percentile(engineMs, 0.5);
        engineP99 = percentile(engineMs, 0.99);
        minimalP50 = percentile(minimalMs, 0.5);
        blurP50 = percentile(blurMs, 0.5);
        game.reset();
    }
    state.counters["frame_ms_p50"] = engineP50;
    state.counters["frame_ms_p99"] = engineP99;
    state.counters["minimal_frame_ms_p50"] = minimalP50;
    state.counters["blur_frame_ms_p50"] = blurP50;
    state.counters["render_overhead_ratio"] = engineP50 / minimalP50;
    state.counters["blur_overhead_ratio"] = blurP50 / minimalP50;
    state.counters["draw_calls"] = drawCalls;
    std::printf("frame_ms_p50: %.2f\nframe_ms_p99: %.2f\nminimal_frame_ms_p50: %.2f\nrender_overhead_ratio: %.2f\n"
                "blur_frame_ms_p50: %.2f\nblur_render_overhead_ratio: %.2f\ndraw_calls: %d\ntriangles: %lld (minimal loop %lld)\n",
                engineP50, engineP99, minimalP50, engineP50 / minimalP50, blurP50, blurP50 / minimalP50, drawCalls, engineTriangles,
                minimalTriangles);
}

BENCHMARK(BM_Render2000Pieces)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
