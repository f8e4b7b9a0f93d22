/*
 * Gives each queued material one draw of a shared box, leaving out those whose shader variant,
 * modes and kind of target were drawn before. The set of drawn keys outlives the queue, so adding
 * a material again in the same state costs no further draw.
 */
#include "engine/render/material_warm_up.h"

#include "engine/render/mesh_shapes.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"
#include "engine/render/shader_globals.h"

namespace engine {

// A box shows faces to the camera whatever a material culls.
MaterialWarmUp::MaterialWarmUp() : box_(shapes::box()) {}

MaterialWarmUp::~MaterialWarmUp() = default;

void MaterialWarmUp::add(std::shared_ptr<Material> material) {
    if (material && material->shader()) pending_.push_back(std::move(material));
}

void MaterialWarmUp::drawPending(RenderDevice& device, const ShaderGlobals& globals, const RenderTexture& target,
                                 const glm::mat4& placement) {
    if (pending_.empty()) return;
    // -1 keeps the screen apart from an off-screen target with 0 depth bits.
    const int targetKind = target.isScreen() ? -1 : target.depthBits();
    list_.clear();
    for (const std::shared_ptr<Material>& material : pending_) {
        const Shader& shader = *material->shader();
        const RenderModes& modes = material->modes();
        const Key key{&shader, shader.variantFor(globals.keywords(), material->keywords()), static_cast<int>(modes.blend),
                      static_cast<int>(modes.cull), static_cast<int>(modes.depthTest), modes.depthWrite, targetKind};
        if (drawn_.insert(key).second) list_.add({box_.get(), material.get(), nullptr, placement, 0.0f});
    }
    list_.submit(device, globals);
    draws_ += list_.lastDrawCalls();
    // The list holds bare material pointers, so it is emptied before pending_ gives up its shared
    // ownership.
    list_.clear();
    pending_.clear();
}

}  // namespace engine
