#pragma once
// MeshRenderer: draws a mesh with its materials at its object's placement. Renderers that share
// a mesh and a material are drawn together as instances. A small thing seen from afar can draw a
// plainer mesh instead ("lodMesh") while its bounds cover less than "lodScreenHeight" of the
// view's height: a road of mines in the distance then costs the rasteriser a fraction of its
// triangles, at sizes where the facets do not show.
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
                          field("materials", &MeshRenderer::moreMaterials_), field("lodMesh", &MeshRenderer::lodMesh_),
                          field("lodScreenHeight", &MeshRenderer::lodScreenHeight_)};
    }

    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    void setMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }
    const std::shared_ptr<Mesh>& lodMesh() const { return lodMesh_; }

    // The batch that draws this mesh merged with others, or nullptr (engine/render/static_batch.h).
    StaticBatch* batch() const;
    void setBatch(StaticBatch* batch);

    void collectDraws(DrawList& list, const RenderView& view, RenderContext& context) override;
    void onEnable() override;
    void onDisable() override;

private:
    std::shared_ptr<Mesh> mesh_;
    std::shared_ptr<Mesh> lodMesh_;
    float lodScreenHeight_ = 0.0f;
    Ref<StaticBatch> batch_;
};

}  // namespace engine
