/*
 * Collects coloured, textured quads and draws them in as few calls as their order allows. Quads
 * pile up in shared vertex and index lists while material, texture and clip stay the same;
 * changing one of these first flushes what is queued, so that each quad is drawn with the state it
 * was added under. Quads belong between begin(), which clears the state, and end(), which draws
 * the last batch.
 */
#include "engine/render/batch2d.h"

#include <cmath>

#include "engine/render/shader_globals.h"

namespace engine {

Batch2D::Batch2D(RenderDevice& device, const ShaderGlobals& globals, std::shared_ptr<Material> defaultMaterial)
    : device_(device), globals_(globals), defaultMaterial_(std::move(defaultMaterial)) {}

// Quads still queued from a pass without end() are discarded. Meshes are kept and handed out again
// from the first.
void Batch2D::begin(int targetWidth, int targetHeight) {
    width_ = std::max(targetWidth, 1);
    height_ = std::max(targetHeight, 1);
    vertices_.clear();
    indices_.clear();
    material_.reset();
    texture_.reset();
    clip_.reset();
    flushes_ = 0;
    nextMesh_ = 0;
    ViewParams view;  // positions arrive in pixels; the sprite shader maps them with u_screenSize
    device_.setView(view);
    device_.setScissor(std::nullopt);
}

void Batch2D::end() {
    flush();
    // Lifts the last clip, which would otherwise cut whatever is drawn next.
    device_.setScissor(std::nullopt);
}

void Batch2D::setMaterial(std::shared_ptr<Material> material) {
    // Compared by pointer: editing the values of the current material does not flush, so quads
    // already queued are drawn with the edited values.
    if (material != material_) flush();
    material_ = std::move(material);
}

void Batch2D::setTexture(std::shared_ptr<Texture> texture) {
    if (texture != texture_) flush();
    texture_ = std::move(texture);
}

void Batch2D::setClip(const std::optional<Rect>& clip) {
    auto same = [](const std::optional<Rect>& a, const std::optional<Rect>& b) {
        if (a.has_value() != b.has_value()) return false;
        return !a || (a->x == b->x && a->y == b->y && a->width == b->width && a->height == b->height);
    };
    if (same(clip, clip_)) return;
    flush();
    clip_ = clip;
}

void Batch2D::quad(const Rect& rect, const glm::vec4& colour, const Rect& uv, const glm::vec3& extra) {
    const glm::vec2 corners[4] = {{rect.x, rect.y}, {rect.x + rect.width, rect.y},
                                  {rect.x + rect.width, rect.y + rect.height}, {rect.x, rect.y + rect.height}};
    // V runs against y: with the full 0 to 1 uv rectangle, the corner at the smallest y gets v = 1
    // and the one at the largest y gets v = 0.
    const glm::vec2 uvs[4] = {{uv.x, uv.y + uv.height}, {uv.x + uv.width, uv.y + uv.height}, {uv.x + uv.width, uv.y}, {uv.x, uv.y}};
    quad(corners, uvs, colour, extra);
}

void Batch2D::quad(const glm::vec2 corners[4], const glm::vec2 uvs[4], const glm::vec4& colour, const glm::vec3& extra) {
    // Indices count from the start of the batch: the second quad has base 4 and adds 4, 5, 6 and
    // 4, 6, 7.
    auto base = static_cast<std::uint32_t>(vertices_.size());
    for (int i = 0; i < 4; ++i) vertices_.push_back({glm::vec3(corners[i], 0.0f), extra, uvs[i], colour});
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void Batch2D::flush() {
    if (indices_.empty()) return;
    const std::shared_ptr<Material>& material = material_ ? material_ : defaultMaterial_;
    // With neither a set nor a default material the quads are dropped, so that they do not turn up
    // in a later batch.
    if (!material) {
        vertices_.clear();
        indices_.clear();
        return;
    }
    // Each flush since begin() takes a mesh of its own, so a later batch does not overwrite
    // geometry an earlier draw used. The pool grows to the largest number of flushes seen in one
    // pass.
    if (nextMesh_ == meshes_.size()) {
        meshes_.push_back(std::make_unique<Mesh>());
        meshes_.back()->setDynamic(true);
        meshes_.back()->setName("batch2d");
    }
    Mesh& mesh = *meshes_[nextMesh_++];
    mesh.swapGeometry(vertices_, indices_);
    // Cleared after the swap as well, since quad() takes its base index from the list's size and
    // must start at 0.
    vertices_.clear();
    indices_.clear();
    if (clip_) {
        device_.setScissor(PixelRect{static_cast<int>(std::floor(clip_->x)), static_cast<int>(std::floor(clip_->y)),
                                     static_cast<int>(std::ceil(clip_->width)), static_cast<int>(std::ceil(clip_->height))});
    } else {
        device_.setScissor(std::nullopt);
    }
    static const ShaderValueId mainTex = shaderValueId("_MainTex");
    // No texture of its own: the material's "_MainTex" (or white) shows.
    if (texture_) drawValues_.set(mainTex, texture_);
    else drawValues_.remove(mainTex);
    DrawCall call;
    call.mesh = &mesh;
    call.material = material.get();
    call.shader = material->shader().get();
    call.variant = call.shader ? call.shader->variantFor(globals_.keywords(), material->keywords()) : 0;
    call.values = {&drawValues_, &material->values(), &globals_.values(), call.shader ? &call.shader->defaults() : nullptr};
    device_.draw(call);
    ++flushes_;
}

}  // namespace engine
