#pragma once
// StaticBatch: draws the meshes of many renderers that no longer move as one mesh per material
// (and stretch of the batch's length), each piece's placement baked into its vertices.
// A software rasteriser pays for every draw and every instance; a merged mesh is one of each.
//
// The pieces stop drawing themselves while the batch lives. The batch lasts as long as all of
// its pieces do: the first piece to go (removed or switched off), or the batch's own removal,
// gives every piece still there its own draw back, lets the merged meshes go and removes the
// batch.
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/ref.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

class MeshRenderer;

class StaticBatch : public Renderer {
public:
    // Pieces further apart than this along the batch's z go to separate meshes, so that the view
    // volume test still leaves out what is out of sight.
    static constexpr float kStretch = 16.0f;

    // True when `renderer` can be merged: live, a mesh and materials, not merged already, and no
    // per-renderer value other than its shader's tint (which moves into the vertex colours).
    static bool canMerge(const MeshRenderer& renderer);
    // Merges the renderers that can be merged and lie on this object's layer (the others are left
    // alone) into meshes in this object's space, taking their current placement; call once, on a
    // live batch.
    void merge(const std::vector<MeshRenderer*>& renderers);
    // Gives the pieces their own draws back, lets the merged meshes go and removes the batch.
    void release();

    std::size_t pieceCount() const { return pieces_.size(); }
    std::size_t meshCount() const { return parts_.size(); }

    void collectDraws(DrawList& list, const RenderView& view, RenderContext& context) override;
    void onDisable() override;

private:
    struct Part {
        std::shared_ptr<Mesh> mesh;
        std::shared_ptr<Material> material;
        bool tinted = false;     // its vertices carry the tint: drawn with a plain one
        PropertyBlock plainTint;  // the shader's tint at white, for a tinted part
        glm::vec3 centre{0.0f};
        float radius = 0.0f;
    };
    std::vector<Part> parts_;
    std::vector<Ref<MeshRenderer>> pieces_;
    bool released_ = false;
};

}  // namespace engine
