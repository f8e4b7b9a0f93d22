/*
 * Submits one draw per material for a mesh, after checking that the mesh's bounding sphere may be
 * in view.
 */
#include "engine/render/mesh_renderer.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/transform.h"
#include "engine/render/draw_list.h"

namespace engine {

void MeshRenderer::collectDraws(DrawList& list, const RenderView& view, RenderContext&) {
    if (!mesh_ || !material_) return;
    const glm::mat4& model = transform().localToWorldMatrix();
    // Bounding sphere of the mesh in the world, for the view volume test.
    const glm::vec3 centre = glm::vec3(model * glm::vec4((mesh_->boundsMin() + mesh_->boundsMax()) * 0.5f, 1.0f));
    // The longest axis scale keeps the sphere large enough under uneven scaling: a unit box scaled
    // (1, 3, 1) gets radius 0.866 * 3 = 2.6.
    const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])), glm::length(glm::vec3(model[2]))});
    const float radius = glm::length(mesh_->boundsMax() - mesh_->boundsMin()) * 0.5f * scale;
    if (!view.mayShow(centre, radius)) return;
    const float distance = distanceTo(view, model);
    const ShaderValues* block = block_.empty() ? nullptr : &block_.values();
    // The entry takes raw pointers, so this renderer must keep the mesh, materials and block alive
    // while the list is in use.
    list.add({mesh_.get(), material_.get(), block, model, distance});
    for (const auto& extra : moreMaterials_)
        if (extra) list.add({mesh_.get(), extra.get(), block, model, distance});
}

}  // namespace engine
