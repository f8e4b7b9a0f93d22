#include "engine/render/mesh_renderer.h"

#include "engine/core/transform.h"
#include "engine/render/draw_list.h"
#include "engine/render/static_batch.h"

namespace engine {

void MeshRenderer::collectDraws(DrawList& list, const RenderView& view, RenderContext&) {
    if (!mesh_ || !material_) return;
    const glm::mat4& model = transform().localToWorldMatrix();
    const WorldSphere bounds = worldSphere(*mesh_, model);
    if (!view.mayShow(bounds.centre, bounds.radius)) return;
    const Mesh* drawn = lodMesh_ && view.heightShare(bounds.centre, bounds.radius) < lodScreenHeight_ ? lodMesh_.get() : mesh_.get();
    const float distance = distanceTo(view, model);
    const ShaderValues* block = block_.empty() ? nullptr : &block_.values();
    list.add({drawn, material_.get(), block, model, distance});
    for (const auto& extra : moreMaterials_)
        if (extra) list.add({drawn, extra.get(), block, model, distance});
}

StaticBatch* MeshRenderer::batch() const { return batch_.get(); }

void MeshRenderer::setBatch(StaticBatch* batch) {
    batch_ = batch;
    // Merged, the batch draws this mesh; given back, it draws itself again while it is live.
    setListed(!batch && isActiveAndEnabled());
}

void MeshRenderer::onEnable() {
    if (!batch_) Renderer::onEnable();
}

void MeshRenderer::onDisable() {
    Renderer::onDisable();
    // A merged piece that goes takes its batch with it: the rest draw on their own again.
    if (StaticBatch* batch = batch_.get()) batch->release();
}

}  // namespace engine
