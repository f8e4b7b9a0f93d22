/*
 * Owns the render device and the state that screen-wide drawing shares: the current target,
 * full-screen copies, a 2D batch for textures and overlays, and a pool of temporary render
 * textures. beginFrame comes first in a frame, since it sizes the screen that the overlays and
 * scaledScreenSize measure. A blit leaves its destination as the current target, and drawTexture
 * draws into whatever target is current, so the order of these calls matters.
 */
#include "engine/render/render_context.h"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/render/mesh_shapes.h"

namespace engine {

// A texture not held by a shared_ptr gets a pointer that owns nothing (an alias of an empty one).
// It does not keep the texture alive, so the caller must drop it before the texture goes.
std::shared_ptr<Texture> borrowTexture(Texture& texture) {
    if (std::shared_ptr<Texture> owned = texture.weak_from_this().lock()) return owned;
    return std::shared_ptr<Texture>(std::shared_ptr<Texture>(), &texture);
}

RenderContext::RenderContext(std::unique_ptr<RenderDevice> device, ContentFinder finder)
    : device_(std::move(device)), assets_(std::move(finder)) {
    // The 1x1 screen gives the target and the size queries something valid until the first
    // beginFrame brings the real size.
    screen_ = RenderTexture::makeScreen(1, 1);
    target_ = screen_.get();
    quad_ = shapes::quad();
    copyMaterial_ = std::make_shared<Material>(assets_.shader("engine/blit"), "engine/blit");
    spriteMaterial_ = std::make_shared<Material>(assets_.shader("engine/sprite"), "engine/sprite");
    spriteMaterial_->setModes({BlendMode::Alpha, CullMode::Off, DepthTest::Always, false});
    spriteMaterial_->setRenderQueue(render_queue::kOverlay);
    // Made last, as it is built on the device, the globals and the finished sprite material.
    batch_ = std::make_unique<Batch2D>(*device_, globals_, spriteMaterial_);
}

RenderContext::~RenderContext() = default;

void RenderContext::beginFrame(int drawableWidth, int drawableHeight) {
    // Resized before setTarget, so the device is handed the screen at its new size.
    screen_->resize(drawableWidth, drawableHeight);
    device_->resetStats();
    setTarget(*screen_);
}

void RenderContext::setTarget(RenderTexture& target) {
    // Not owned: the target must stay alive while it is current.
    target_ = &target;
    device_->setTarget(target);
}

void RenderContext::blit(Texture& source, RenderTexture& destination, const Material* material) {
    static const ShaderValueId mainTex = shaderValueId("_MainTex");
    static const ShaderValueId texelSize = shaderValueId("_MainTex_TexelSize");
    // A missing material, or one without a shader, falls back to the plain copy.
    const Material& used = material && material->shader() ? *material : *copyMaterial_;
    if (&source == &destination) {
        // Reading and writing one texture in the same draw is undefined: go through a copy.
        RenderTexture& copy = temporary(destination.width(), destination.height(), 0);
        // The plain copy comes first and the caller's material is applied on the way back. Neither
        // call has the same source and destination, so the recursion goes one level deep.
        blit(source, copy);
        blit(copy, destination, material);
        releaseTemporary(copy);
        return;
    }
    setTarget(destination);
    blitValues_.set(mainTex, borrowTexture(source));
    // A 200x100 source gives (0.005, 0.01, 200, 100); the floor of 1 keeps an empty texture from
    // dividing by zero.
    const float w = static_cast<float>(std::max(source.width(), 1)), h = static_cast<float>(std::max(source.height(), 1));
    blitValues_.set(texelSize, glm::vec4(1.0f / w, 1.0f / h, w, h));
    // A blit covers the whole target: no depth, no culling; the material's blending stays.
    RenderModes modes{used.modes().blend, CullMode::Off, DepthTest::Always, false};
    DrawCall call;
    call.mesh = quad_.get();
    call.material = &used;
    call.shader = used.shader().get();
    call.modes = &modes;
    call.variant = call.shader->variantFor(globals_.keywords(), used.keywords());
    call.values = {&blitValues_, &used.values(), &globals_.values(), &call.shader->defaults()};
    device_->draw(call);
    blitValues_.clear();  // the source may be gone after this call
}

void RenderContext::drawTexture(const Rect& rect, const std::shared_ptr<Texture>& texture, const glm::vec4& colour) {
    Batch2D& batch = *batch_;
    batch.begin(target_->width(), target_->height());
    batch.setTexture(texture);
    batch.quad(rect, colour);
    batch.end();
}

int RenderContext::addOverlayPass(OverlayPass pass, int order) {
    int id = nextOverlayId_++;
    overlays_.push_back({id, order, std::move(pass)});
    // Lower orders draw first, and being stable the sort keeps equal orders in the sequence they
    // were added.
    std::stable_sort(overlays_.begin(), overlays_.end(), [](const Overlay& a, const Overlay& b) { return a.order < b.order; });
    return id;
}

void RenderContext::removeOverlayPass(int id) {
    std::erase_if(overlays_, [id](const Overlay& o) { return o.id == id; });
}

void RenderContext::renderOverlays() {
    if (overlays_.empty()) return;
    setTarget(*screen_);
    // A pass may add or remove passes while it runs: walk the ids, and skip those removed meanwhile.
    overlayWalk_.clear();
    // Passes added during the walk are not in this list and wait for the next call.
    for (const Overlay& overlay : overlays_) overlayWalk_.push_back(overlay.id);
    for (const int id : overlayWalk_) {
        auto found = std::find_if(overlays_.begin(), overlays_.end(), [id](const Overlay& o) { return o.id == id; });
        if (found == overlays_.end()) continue;
        const OverlayPass pass = found->pass;  // the pass may remove itself
        batch_->begin(screen_->width(), screen_->height());
        pass(*batch_);
        batch_->end();
    }
}

void RenderContext::setRenderScale(float scale) {
    // Anything else (a damaged setting, not a number) draws at the full size.
    renderScale_ = scale >= 0.5f && scale <= 1.0f ? scale : 1.0f;
}

// 1001x500 at a scale of 0.75 gives 751x375. Neither side drops below 1, even for a 1x1 screen at
// half scale.
glm::ivec2 RenderContext::scaledScreenSize() const {
    const glm::vec2 size = glm::vec2(screen_->width(), screen_->height()) * renderScale_;
    return glm::max(glm::ivec2(glm::round(size)), glm::ivec2(1));
}

Image RenderContext::readScreen() { return device_->readPixels(*screen_); }

glm::ivec2 RenderContext::screenSize() const {
    if (screenSize_) return glm::max(screenSize_(), glm::ivec2(1));
    return {screen_->width(), screen_->height()};
}

// Reuses a free texture only if width, height and depth bits all match. It is not cleared here, so
// expect old contents.
RenderTexture& RenderContext::temporary(int width, int height, int depthBits) {
    for (Temporary& t : temporaries_) {
        if (!t.inUse && t.texture->width() == width && t.texture->height() == height && t.texture->depthBits() == depthBits) {
            t.inUse = true;
            return *t.texture;
        }
    }
    temporaries_.push_back({std::make_shared<RenderTexture>(width, height, depthBits), true});
    temporaries_.back().texture->setName("temporary");
    // Textures of sizes no longer asked for would pile up after window resizes.
    if (temporaries_.size() > 16) {
        // Only a free texture is dropped. The new one is already in use, so it stays last; if all
        // are in use the pool grows past 16.
        auto unused = std::find_if(temporaries_.begin(), temporaries_.end(), [](const Temporary& t) { return !t.inUse; });
        if (unused != temporaries_.end()) temporaries_.erase(unused);
    }
    return *temporaries_.back().texture;
}

void RenderContext::releaseTemporary(RenderTexture& texture) {
    for (Temporary& t : temporaries_)
        if (t.texture.get() == &texture) t.inUse = false;
}

// Any reference still held may be handed out again by the next temporary().
void RenderContext::releaseTemporaries() {
    for (Temporary& t : temporaries_) t.inUse = false;
}

// Made on first request and then shared by name. These materials are tested against depth but do
// not write it, so they hide nothing drawn later.
std::shared_ptr<Material> RenderContext::builtInMaterial(const std::string& name) {
    auto found = builtInMaterials_.find(name);
    if (found != builtInMaterials_.end()) return found->second;
    auto material = std::make_shared<Material>(assets_.shader(name), name);
    material->setModes({BlendMode::Alpha, CullMode::Off, DepthTest::LessEqual, false});
    material->setRenderQueue(render_queue::kTransparent);
    builtInMaterials_.emplace(name, material);
    return material;
}

}  // namespace engine
