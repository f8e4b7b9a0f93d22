/*
 * Joins the meshes of many still renderers into a few larger ones, to save draws. merge() sorts
 * the geometry by material, tinting and position along z, and marks each renderer as belonging to
 * this batch. collectDraws() then draws the merged parts, each culled on its own. release() hands
 * the renderers back and ends the batch for good; disabling it does the same.
 */
#include "engine/render/static_batch.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/draw_list.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"

namespace engine {
namespace {

// The only value of a block that holds just one, else nullptr.
const ShaderValues::Entry* onlyEntry(const PropertyBlock& block) {
    // The pointer leads into the block's own entries, so it holds only until the block changes.
    const auto& entries = block.values().entries();
    return entries.size() == 1 ? &entries.front() : nullptr;
}

// Vertex colours can stand in for a block only if it sets nothing but the value the shader
// declares as its tint. An empty block needs no standing in.
bool tintsWith(const Material& material, const PropertyBlock& block) {
    if (block.empty()) return true;
    const Shader* shader = material.shader().get();
    const ShaderValues::Entry* entry = onlyEntry(block);
    return shader && entry && shader->tint() && *shader->tint() == entry->id;
}

// Appends `mesh` placed by `placement`, its colours tinted, to the geometry being merged. Normals
// take the placement's turn and stretch unnormalised, as the shaders normalise what the model
// matrix makes of them.
void appendPlaced(const Mesh& mesh, const glm::mat4& placement, const glm::vec4& tint, std::vector<Vertex>& vertices,
                  std::vector<std::uint32_t>& indices) {
    // Indices count from the start of the merged vertices: after a mesh of 4 vertices, the next
    // mesh's index 0 becomes 4.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    const glm::mat3 turn(placement);
    for (const Vertex& v : mesh.vertices()) {
        Vertex placed = v;
        placed.position = glm::vec3(placement * glm::vec4(v.position, 1.0f));
        placed.normal = turn * v.normal;
        placed.color = v.color * tint;
        vertices.push_back(placed);
    }
    for (std::uint32_t index : mesh.indices()) indices.push_back(base + index);
}

}  // namespace

bool StaticBatch::canMerge(const MeshRenderer& renderer) {
    if (!renderer.isActiveAndEnabled() || renderer.batch() || !renderer.mesh() || !renderer.sharedMaterial()) return false;
    // One with a plainer far mesh chooses per view, which merged geometry cannot.
    if (renderer.lodMesh()) return false;
    // Every material must accept the tint, since the mesh is merged once for each of them; merge()
    // relies on this when it reads shader()->tint().
    for (const auto& material : renderer.sharedMaterials())
        if (material && !tintsWith(*material, renderer.propertyBlock())) return false;
    return true;
}

void StaticBatch::merge(const std::vector<MeshRenderer*>& renderers) {
    if (released_ || !isActiveAndEnabled()) return;
    struct Gathering {
        Part part;
        long stretch;
        std::vector<Vertex> vertices;
        std::vector<std::uint32_t> indices;
    };
    std::vector<Gathering> gatherings;
    // Vertices are stored in the batch's local space, and drawing applies the batch's matrix
    // again, so the merged geometry follows its transform.
    const glm::mat4 intoBatch = transform().worldToLocalMatrix();
    const int layer = gameObject().layer();
    for (MeshRenderer* renderer : renderers) {
        if (!renderer || renderer->gameObject().layer() != layer || !canMerge(*renderer)) continue;
        const glm::mat4 placement = intoBatch * renderer->transform().localToWorldMatrix();
        // Splitting by z keeps the parts short enough for culling to drop some of them. floor
        // keeps both sides of zero apart: with a kStretch of 10, z = -3 gives -1 and z = 3 gives
        // 0, where truncation would give 0 for both.
        const long stretch = std::lround(std::floor(placement[3].z / kStretch));
        const PropertyBlock& block = renderer->propertyBlock();
        const bool tinted = !block.empty();
        // canMerge() has made sure that a block that is not empty holds exactly one entry, so
        // onlyEntry() is not null here.
        const glm::vec4 tint = tinted ? shaderVector(&onlyEntry(block)->value, glm::vec4(1.0f)) : glm::vec4(1.0f);
        for (const auto& material : renderer->sharedMaterials()) {
            if (!material) continue;
            Gathering* into = nullptr;
            for (Gathering& g : gatherings)
                if (g.part.material == material && g.part.tinted == tinted && g.stretch == stretch) into = &g;
            if (!into) {
                gatherings.push_back({{nullptr, material, tinted, {}, glm::vec3(0.0f), 0.0f}, stretch, {}, {}});
                // Taken after push_back, which may move the elements; the pointer is used before
                // the next one can be added.
                into = &gatherings.back();
                // The block's tint replaced the material's and now sits in the vertices. Setting
                // the shader's value to white keeps the material's own colour from multiplying in:
                // a red block over a 0.5 grey material must stay full red.
                if (tinted) into->part.plainTint.setColor(shaderValueName(*material->shader()->tint()), glm::vec4(1.0f));
            }
            appendPlaced(*renderer->mesh(), placement, tint, into->vertices, into->indices);
        }
        pieces_.emplace_back(renderer);
        renderer->setBatch(this);
    }
    for (Gathering& g : gatherings) {
        g.part.mesh = std::make_shared<Mesh>(std::move(g.vertices), std::move(g.indices), "merged " + g.part.material->name());
        g.part.mesh->setVerticesReleasable(true);
        g.part.centre = (g.part.mesh->boundsMin() + g.part.mesh->boundsMax()) * 0.5f;
        g.part.radius = glm::length(g.part.mesh->boundsMax() - g.part.mesh->boundsMin()) * 0.5f;
        parts_.push_back(std::move(g.part));
    }
}

void StaticBatch::release() {
    if (released_) return;
    // Set before anything else, so that a further call, such as the one from onDisable(), returns
    // at once.
    released_ = true;
    // Taken out first: giving a piece its draw back must not find this batch again.
    std::vector<Ref<MeshRenderer>> pieces;
    pieces.swap(pieces_);
    for (const Ref<MeshRenderer>& piece : pieces)
        if (MeshRenderer* renderer = piece.get()) renderer->setBatch(nullptr);
    parts_.clear();
    parts_.shrink_to_fit();
    if (!isBeingDestroyed()) destroy();
}

void StaticBatch::onDisable() {
    release();
    Renderer::onDisable();
}

// The list gets plain pointers to what parts_ owns, so the parts must stay in place for as long as
// it uses them.
void StaticBatch::collectDraws(DrawList& list, const RenderView& view, RenderContext&) {
    const glm::mat4& model = transform().localToWorldMatrix();
    for (const Part& part : parts_) {
        if (!mayShow(view, *part.mesh, model)) continue;
        // Measured to the part's own centre, as all parts share one model matrix and its origin
        // would give them equal distances.
        const glm::vec3 centre = glm::vec3(model * glm::vec4(part.centre, 1.0f)) - view.cameraPosition;
        const ShaderValues* block = part.tinted ? &part.plainTint.values() : nullptr;
        list.add({part.mesh.get(), part.material.get(), block, model, glm::dot(centre, centre)});
    }
}

}  // namespace engine
