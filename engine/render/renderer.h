#pragma once
// Renderer: the base of every component that draws (mesh renderers, particle systems, 3D text).
// It holds the shared materials and the per-renderer property block.
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/render/material.h"
#include "engine/render/property_block.h"

namespace engine {

class DrawList;
class Mesh;
class RenderContext;

// What a renderer needs to know of the camera it is drawn for.
struct RenderView {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 cameraPosition{0.0f};
    glm::vec3 cameraRight{1.0f, 0.0f, 0.0f};
    glm::vec3 cameraUp{0.0f, 1.0f, 0.0f};
    glm::vec3 cameraForward{0.0f, 0.0f, 1.0f};
    // Planes of the view volume (inside where dot(plane.xyz, p) + plane.w >= 0).
    glm::vec4 planes[6];
    // True when a sphere may be seen.
    bool mayShow(const glm::vec3& centre, float radius) const;
    // The share of the view's height that a sphere's diameter covers (1 when the camera is in it).
    float heightShare(const glm::vec3& centre, float radius) const;
};

// A mesh's bounding sphere where a model matrix places it.
struct WorldSphere {
    glm::vec3 centre{0.0f};
    float radius = 0.0f;
};

class Renderer : public Behaviour {
public:
    // The first shared material (changing it shows on every renderer that shares it).
    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    void setSharedMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }
    // All shared materials; the mesh is drawn once per material.
    std::vector<std::shared_ptr<Material>> sharedMaterials() const;
    void setSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // This renderer's own copy of its first material, made on first use.
    std::shared_ptr<Material> material();

    // Copies the block's values into this renderer (they override its materials' values).
    void setPropertyBlock(const PropertyBlock& block) { block_ = block; }
    void getPropertyBlock(PropertyBlock& block) const { block = block_; }
    bool hasPropertyBlock() const { return !block_.empty(); }
    const PropertyBlock& propertyBlock() const { return block_; }

    // Adds this renderer's draws for one camera.
    virtual void collectDraws(DrawList& list, const RenderView& view, RenderContext& context) = 0;

    void onEnable() override;
    void onDisable() override;
    void copyStateFrom(const Component& original) override;

protected:
    // Squared distance from the camera, used to order transparent draws.
    static float distanceTo(const RenderView& view, const glm::mat4& model);
    // The mesh's bounding sphere placed by `model`.
    static WorldSphere worldSphere(const Mesh& mesh, const glm::mat4& model);
    // True when the mesh's bounding sphere, placed by `model`, may be in the view volume.
    static bool mayShow(const RenderView& view, const Mesh& mesh, const glm::mat4& model);
    // Puts this renderer in the list of what the cameras draw, or takes it out.
    void setListed(bool listed);

    std::shared_ptr<Material> material_;
    std::vector<std::shared_ptr<Material>> moreMaterials_;
    PropertyBlock block_;

private:
    bool ownMaterial_ = false;
};

}  // namespace engine
