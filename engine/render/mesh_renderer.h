#pragma once
// MeshRenderer: draws a mesh with its materials at its object's placement. Renderers that share
// a mesh and a material are drawn together as instances.
#include <memory>
#include <tuple>

#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

class StaticBatch;

class MeshRenderer : public Renderer {
public:
    static constexpr auto fields() {
        return std::tuple{field("mesh", &MeshRenderer::mesh_), field("material", &MeshRenderer::material_),
                          field("materials", &MeshRenderer::moreMaterials_)};
    }

    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    void setMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

    // The batch that draws this mesh merged with others, or nullptr (engine/render/static_batch.h).
    StaticBatch* batch() const;
    void setBatch(StaticBatch* batch);

    void collectDraws(DrawList& list, const RenderView& view, RenderContext& context) override;
    void onEnable() override;
    void onDisable() override;

private:
    std::shared_ptr<Mesh> mesh_;
    Ref<StaticBatch> batch_;
};

}  // namespace engine
