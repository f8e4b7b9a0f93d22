/*
 * Draws a canvas mesh through an overlay pass registered for as long as the renderer lives. Each
 * time the pass runs, it asks the source for the mesh and its screen size, converts the vertices
 * to target pixels if anything they depend on has changed, and issues one device draw per run of
 * indices.
 */
#include "engine/ui/ui_renderer.h"

#include <cmath>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/render_context.h"
#include "engine/ui/ui_mesh.h"

namespace engine {

namespace {

class OverlayUiRenderer final : public UiRenderer {
public:
    OverlayUiRenderer(RenderContext& context, Source source, int order)
        : context_(context), source_(std::move(source)) {
        mesh_.setDynamic(true);
        mesh_.setName("ui-canvas");
        // The callback holds a bare `this`, so the destructor has to take the pass away before the
        // object goes.
        pass_ = context_.addOverlayPass([this](Batch2D& batch) { draw(batch); }, order);
    }
    ~OverlayUiRenderer() override { context_.removeOverlayPass(pass_); }

private:
    void draw(Batch2D& batch) {
        glm::vec2 screen(1.0f);
        const UiMesh& ui = source_(screen);
        if (ui.indices().empty()) return;
        batch.flush();
        // Our positions have y up from the lower-left; the target's run down from the top-left.
        const glm::vec2 target(static_cast<float>(batch.targetWidth()), static_cast<float>(batch.targetHeight()));
        // A 1280x720 canvas on a 2560x1440 target gives a factor of 2, so y = 700 lands at 1440 -
        // 1400 = 40 from the top. The lower bound of 1 keeps a zero screen size from dividing.
        const glm::vec2 toTarget = target / glm::max(screen, glm::vec2(1.0f));
        // An unchanged canvas keeps the triangles already on the device.
        if (ui.version() != builtVersion_ || toTarget != builtToTarget_ || target != builtTarget_) {
            vertices_.clear();
            for (const UiVertex& v : ui.vertices()) {
                Vertex out;
                out.position = {v.position.x * toTarget.x, target.y - v.position.y * toTarget.y, 0.0f};
                out.uv = {v.uv.x, 1.0f - v.uv.y};
                out.color = v.color;
                vertices_.push_back(out);
            }
            indices_.assign(ui.indices().begin(), ui.indices().end());
            mesh_.swapGeometry(vertices_, indices_);
            builtVersion_ = ui.version();
            builtToTarget_ = toTarget;
            builtTarget_ = target;
        }

        RenderDevice& device = context_.device();
        const std::shared_ptr<Material> material = context_.spriteMaterial();
        static const ShaderValueId mainTex = shaderValueId("_MainTex");
        for (const UiDraw& d : ui.draws()) {
            if (d.indexCount == 0) continue;
            if (d.clipped) {
                // Edges round outwards so that partly covered pixels stay visible: 10.4 to 20.2
                // becomes 10 to 21. With y flipped, the clip's upper edge gives the top row.
                const int x0 = static_cast<int>(std::floor(d.clip.min.x * toTarget.x));
                const int x1 = static_cast<int>(std::ceil(d.clip.max().x * toTarget.x));
                const int top = static_cast<int>(std::floor(target.y - d.clip.max().y * toTarget.y));
                const int bottom = static_cast<int>(std::ceil(target.y - d.clip.min.y * toTarget.y));
                device.setScissor(PixelRect{x0, top, std::max(x1 - x0, 0), std::max(bottom - top, 0)});
            } else {
                device.setScissor(std::nullopt);
            }
            // The value set is reused from draw to draw, so an untextured draw must drop the
            // texture that the one before it left.
            if (d.texture) values_.set(mainTex, d.texture);
            else values_.remove(mainTex);
            DrawCall call;
            call.mesh = &mesh_;
            call.material = material.get();
            call.shader = material->shader().get();
            call.variant = call.shader ? call.shader->variantFor(context_.globals().keywords(), material->keywords()) : 0;
            call.values = {&values_, &material->values(), &context_.globals().values(),
                           call.shader ? &call.shader->defaults() : nullptr};
            call.firstIndex = d.firstIndex;
            call.indexCount = d.indexCount;
            device.draw(call);
        }
        // The last draw may have been clipped, and its scissor must not stay set after the pass.
        device.setScissor(std::nullopt);
    }

    RenderContext& context_;
    Source source_;
    Mesh mesh_;
    // The buffers the device vertices are made in, traded with the mesh to keep their room.
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    // A mesh starts at version 1, so 0 makes the first draw build the vertices.
    std::uint64_t builtVersion_ = 0;
    glm::vec2 builtToTarget_{0.0f}, builtTarget_{0.0f};
    ShaderValues values_;
    int pass_ = 0;
};

}  // namespace

std::unique_ptr<UiRenderer> UiRenderer::create(Engine& engine, Source source, int order) {
    RenderContext* context = engine.service<RenderContext>();
    if (!context) return nullptr;
    return std::make_unique<OverlayUiRenderer>(*context, std::move(source), order);
}

}  // namespace engine
