// Frame cost at 1280x720 offscreen: 2,000 course pieces in 10 shared materials (a quarter with
// property blocks) and the sky, HIGH_RES on, through the engine, against the same meshes through
// the same shaders drawn by a minimal instanced GL loop (like for like: the ratio is the engine's
// own overhead); the main thread's CPU time per frame of both; and the same scene with a
// tenth-size two-pass blur on. Every frame is finished with glFinish before it is timed (the
// offscreen swap finishes nothing). Run it with LP_NUM_THREADS=2 as well as without.
#include <epoxy/gl.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/engine.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/gl_device.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_context.h"
#include "engine/render/render_setup.h"
#include "engine/render/render_system.h"
#include "engine/render/render_texture.h"
#include "bench/offscreen_bench.h"
#include "bench/render/minimal_loop.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720, kPieces = 2000, kMaterials = 10, kFrames = 60;

// Sorts its own copy and rounds the index down. Of 60 samples p50 is element 29 and p99 is element
// 58, the second slowest frame. Needs at least one sample.
double percentile(std::vector<double> samples, double p) {
    std::sort(samples.begin(), samples.end());
    return samples[static_cast<std::size_t>(p * static_cast<double>(samples.size() - 1))];
}

// Counts the calling thread alone, so work that a software GL driver does on its own threads shows
// in the wall time but not here.
double threadCpuMs() { return bench::cpuMs(CLOCK_THREAD_CPUTIME_ID); }

struct FrameCost {
    double wallMs, mainThreadCpuMs;
};

// One finished frame: its time, and the main thread's CPU time in it.
template <class Frame>
FrameCost timeFrame(Frame&& frame) {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = threadCpuMs();
    frame();
    // Waits until GL has carried out the whole frame. Without it the clock would stop once the
    // commands were queued, and their cost would land in the next frame's time.
    glFinish();
    return {std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(), threadCpuMs() - cpuStart};
}

// The game's blur: the camera draws at a tenth of the screen, two passes, stretched back over it.
class BenchBlur : public engine::Behaviour {
public:
    std::shared_ptr<engine::Material> pass1, pass2;
    // The camera draws into `small`; `one` and `two` hold the results of the two passes. They are
    // separate targets, so that no pass reads the one it writes.
    std::shared_ptr<engine::RenderTexture> small, one, two;
    void onPreRender() override { gameObject().getComponent<engine::Camera>()->setTargetTexture(small); }
    bool wantsRenderImage() const override { return true; }
    void onRenderImage(engine::RenderTexture& src, engine::RenderTexture& dst) override {
        // From `src` through the first pass into `one`, through the second into `two`, then a
        // plain copy into `dst`.
        auto& context = *engine()->service<engine::RenderContext>();
        context.blit(src, *one, pass1.get());
        context.blit(*one, *two, pass2.get());
        context.blit(*two, dst);
    }
    // Takes the camera off the small target before stretching that over the whole screen. This
    // also leaves the camera without a target for the next plain frame, when this behaviour is
    // disabled and can't reset it.
    void onPostRender() override {
        gameObject().getComponent<engine::Camera>()->setTargetTexture(nullptr);
        engine()->service<engine::RenderContext>()->drawTexture({0, 0, kWidth, kHeight}, small);
    }
};

void BM_Render2000Pieces(benchmark::State& state) {
    engine::registerRenderComponents();
    auto window = bench::openOffscreenWindow(state, kWidth, kHeight);
    if (!window) return;
    double engineP50 = 0, minimalP50 = 0, blurP50 = 0, engineP99 = 0, engineCpuP50 = 0, minimalCpuP50 = 0;
    long long engineTriangles = 0, minimalTriangles = 0;
    int drawCalls = 0;
    for (auto _ : state) {
        auto game = std::make_unique<engine::Engine>(engine::Content::fromSearchPath(TUMBLEWAY_CONTENT_DIRS), engine::ProjectSettings{});
        engine::RenderContext& context = engine::attachRenderer(*game, window.get());
        // The game's look: HIGH_RES and its noise textures.
        context.globals().enableKeyword("HIGH_RES");
        // Keywords and textures must be in place before the MinimalPrograms are built: those pick
        // their variant and copy the values once, and would not see a later change.
        context.globals().setTexture("_NoiseBumpTexGlobal", context.assets().texture("noise_course"));
        context.globals().setTexture("_NoiseBumpDeepTexGlobal", context.assets().texture("noise_fine"));
        // One mesh per material, by the same index. Three names come up twice, so a mesh can be
        // drawn with two materials; the minimal loop merges by mesh, the colour being part of the
        // instance data.
        const char* meshes[] = {"tile", "board", "pipe_straight", "road_straight", "box", "gem", "cylinder", "tile", "board", "box"};
        std::vector<std::shared_ptr<engine::Material>> materials;
        for (int m = 0; m < kMaterials; ++m) {
            auto material = std::make_shared<engine::Material>(context.assets().shader("course/lit"), "bench " + std::to_string(m));
            // Ten distinct colours: red climbs from 0.40 to 0.94 while green falls from 0.80 to
            // 0.35.
            material->setColor("_Color", {0.4f + 0.06f * m, 0.8f - 0.05f * m, 0.5f, 1});
            materials.push_back(material);
        }
        std::vector<bench::Piece> pieces;
        for (int i = 0; i < kPieces; ++i) {
            const int m = i % kMaterials;
            engine::GameObject& piece = game->scene().createObject("Piece");
            // A grid 40 wide and 50 deep, 1.3 apart: x runs from -26 to 24.7 and z from 0 to 63.7.
            piece.transform().setPosition({(i % 40) * 1.3f - 26.0f, 0, (i / 40) * 1.3f});
            auto& r = piece.addComponent<engine::MeshRenderer>();
            r.setMesh(context.assets().mesh(meshes[m]));
            r.setSharedMaterial(materials[static_cast<std::size_t>(m)]);
            glm::vec4 colour = materials[static_cast<std::size_t>(m)]->getColor("_Color");
            // 500 pieces get their own colour. Multiples of 4 are even, so they fall on the even
            // materials only, on 100 of the 200 pieces of each. The colour goes into `pieces` as
            // well, so that the minimal loop draws the same picture.
            if (i % 4 == 0) {
                engine::PropertyBlock block;
                colour = {1.0f, 0.45f, 0.3f, 1};
                block.setColor("_Color", colour);
                r.setPropertyBlock(block);
            }
            // The matrix is taken once, which is enough because no piece moves afterwards.
            pieces.push_back({r.mesh(), piece.transform().localToWorldMatrix(), colour});
        }
        engine::GameObject& cameraObject = game->scene().createObject("Camera");
        auto& camera = cameraObject.addComponent<engine::Camera>();
        // The farthest piece is about 90 units from the camera, so the far plane cuts nothing off.
        camera.farClip = 300.0f;
        camera.clear = engine::CameraClear::Sky;
        cameraObject.transform().setPosition({0, 40, -12});
        cameraObject.transform().lookAt({0, 0, 34});

        const auto& shader = [&](const char* name) -> const engine::Shader& { return *context.assets().shader(name); };
        const auto& keywords = context.globals().keywords();
        const bench::MinimalProgram course(shader("course/lit"), shader("course/lit").variantFor(keywords, {}), context.globals().values());
        const bench::MinimalProgram sky(shader("engine/sky"), shader("engine/sky").variantFor(keywords, {}), context.globals().values());
        // Keeps references to `course` and `sky`, which is why they are named locals declared
        // before it.
        bench::MinimalLoop minimal(pieces, course, sky, kWidth, kHeight);
        // Worked out once for all minimal frames, as the camera stands still; only the engine goes
        // through its camera on every frame.
        const glm::mat4 viewProjection = camera.projectionMatrix(static_cast<float>(kWidth) / kHeight) * camera.viewMatrix();
        minimalTriangles = minimal.triangles();
        auto& blur = cameraObject.addComponent<BenchBlur>();
        blur.pass1 = context.assets().material("blur_across");
        blur.pass2 = context.assets().material("blur_down");
        // Each target is 128 by 72, a tenth of the window each way and so a hundredth of its
        // pixels.
        for (auto* t : {&blur.small, &blur.one, &blur.two}) *t = std::make_shared<engine::RenderTexture>(kWidth / 10, kHeight / 10, 16);
        // The passes are told the size of the small targets, not that of the window. Change this
        // together with the targets above.
        for (const auto& pass : {blur.pass1, blur.pass2}) {
            pass->setFloat("_Width", kWidth / 10.0f);
            pass->setFloat("_Height", kHeight / 10.0f);
        }
        // The three kinds of frame take turns, so that a busy machine slows them alike.
        std::vector<double> engineMs, minimalMs, blurMs, engineCpuMs, minimalCpuMs;
        const glm::vec3 cameraPosition = cameraObject.transform().position();
        // 65 rounds, of which the first 5 are dropped, leaving kFrames samples of each kind.
        for (int i = 0; i < kFrames + 5; ++i) {
            blur.setEnabled(false);
            const FrameCost plain = timeFrame([&] { game->runFrame(1.0 / 60.0); });
            // Read straight after the first plain frame, before a blurred frame with its extra
            // passes can change the figures.
            if (i == 0) {
                drawCalls = context.device().stats().drawCalls;
                engineTriangles = context.device().stats().triangles;
            }
            const FrameCost bare = timeFrame([&] { minimal.frame(viewProjection, cameraPosition); });
            // The engine keeps its own record of the GL state: give it back what it expects.
            static_cast<engine::GlDevice&>(context.device()).forgetState();
            // Switched on for just this frame; the next round switches it off again before its
            // plain frame.
            blur.setEnabled(true);
            const FrameCost blurred = timeFrame([&] { game->runFrame(1.0 / 60.0); });
            if (i < 5) continue;  // the first frames upload and compile
            engineMs.push_back(plain.wallMs);
            minimalMs.push_back(bare.wallMs);
            blurMs.push_back(blurred.wallMs);
            engineCpuMs.push_back(plain.mainThreadCpuMs);
            minimalCpuMs.push_back(bare.mainThreadCpuMs);
        }
        engineP50 = percentile(engineMs, 0.5);
        engineP99 = percentile(engineMs, 0.99);
        minimalP50 = percentile(minimalMs, 0.5);
        blurP50 = percentile(blurMs, 0.5);
        engineCpuP50 = percentile(engineCpuMs, 0.5);
        minimalCpuP50 = percentile(minimalCpuMs, 0.5);
        // Destroys the engine while the window, declared outside the loop, still stands.
        // `context`, `camera` and `blur` refer into the engine and must not be used after this.
        game.reset();
    }
    state.counters["frame_ms_p50"] = engineP50;
    state.counters["frame_ms_p99"] = engineP99;
    state.counters["minimal_frame_ms_p50"] = minimalP50;
    state.counters["blur_frame_ms_p50"] = blurP50;
    // Both ratios divide by the minimal loop's median. The blur has no counterpart there, so its
    // ratio holds the cost of the effect as well as the engine's own.
    state.counters["render_overhead_ratio"] = engineP50 / minimalP50;
    state.counters["blur_overhead_ratio"] = blurP50 / minimalP50;
    state.counters["draw_calls"] = drawCalls;
    state.counters["main_thread_cpu_ms_p50"] = engineCpuP50;
    state.counters["minimal_main_thread_cpu_ms_p50"] = minimalCpuP50;
    state.counters["main_thread_cpu_ratio"] = engineCpuP50 / minimalCpuP50;
    std::printf("frame_ms_p50: %.2f\nframe_ms_p99: %.2f\nminimal_frame_ms_p50: %.2f\nrender_overhead_ratio: %.2f\n"
                "blur_frame_ms_p50: %.2f\nblur_render_overhead_ratio: %.2f\ndraw_calls: %d\ntriangles: %lld (minimal loop %lld)\n"
                "main_thread_cpu_ms_p50: %.2f\nminimal_main_thread_cpu_ms_p50: %.2f\nmain_thread_cpu_ratio: %.2f\n",
                engineP50, engineP99, minimalP50, engineP50 / minimalP50, blurP50, blurP50 / minimalP50, drawCalls, engineTriangles,
                minimalTriangles, engineCpuP50, minimalCpuP50, engineCpuP50 / minimalCpuP50);
}

// One iteration, because the function gathers its own samples. The time the library reports also
// covers loading, building the scene and the dropped rounds, so read the counters instead.
BENCHMARK(BM_Render2000Pieces)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
