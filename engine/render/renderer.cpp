/*
 * Gives every drawing component its material handling, its place in the draw registry and the
 * sphere tests used to skip what a camera cannot see. Enabling a renderer lists it with the render
 * context and disabling takes it out. The bounds helpers turn a mesh and a model matrix into one
 * world sphere, which RenderView then tests against its planes.
 */
#include "engine/render/renderer.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/engine.h"
#include "engine/render/mesh.h"
#include "engine/render/render_context.h"

namespace engine {

// The radius is compared with a plane distance, so the planes need unit normals. One plane with
// the sphere wholly behind it is enough to reject; a sphere near a corner may pass though nothing
// of it shows, which costs a draw but loses no picture.
bool RenderView::mayShow(const glm::vec3& centre, float radius) const {
    for (const glm::vec4& plane : planes) {
        if (glm::dot(glm::vec3(plane), centre) + plane.w < -radius) return false;
    }
    return true;
}

// For perspective, projection[1][1] is 1 / tan(half the vertical angle): at 60 degrees it is about
// 1.73, so radius 1 at distance 10 gives about 0.17.
float RenderView::heightShare(const glm::vec3& centre, float radius) const {
    // An orthographic view shows a size the same at every distance.
    if (projection[3][3] == 1.0f) return radius * projection[1][1];
    const float distance = glm::length(centre - cameraPosition);
    if (distance <= radius) return 1.0f;
    return radius * projection[1][1] / distance;
}

// A missing first material is left out, but null entries among the others are kept, so callers
// must test each one.
std::vector<std::shared_ptr<Material>> Renderer::sharedMaterials() const {
    std::vector<std::shared_ptr<Material>> all;
    if (material_) all.push_back(material_);
    all.insert(all.end(), moreMaterials_.begin(), moreMaterials_.end());
    return all;
}

void Renderer::setSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    material_ = materials.empty() ? nullptr : materials.front();
    moreMaterials_.assign(materials.size() > 1 ? materials.begin() + 1 : materials.end(), materials.end());
    // The new first material is shared again, so the next material() call must make a fresh copy.
    ownMaterial_ = false;
}

std::shared_ptr<Material> Renderer::material() {
    if (material_ && !ownMaterial_) {
        material_ = material_->clone();
        ownMaterial_ = true;
    }
    return material_;
}

void Renderer::setListed(bool listed) {
    if (Engine* e = engine())
        if (auto* context = e->service<RenderContext>()) {
            if (listed) context->registry().add(this);
            else context->registry().remove(this);
        }
}

void Renderer::onEnable() { setListed(true); }

void Renderer::onDisable() { setListed(false); }

void Renderer::copyStateFrom(const Component& original) {
    const auto& other = static_cast<const Renderer&>(original);
    block_ = other.block_;
    // A clone of a renderer with its own material copy gets its own copy too.
    if (other.ownMaterial_ && other.material_) {
        material_ = other.material_->clone();
        ownMaterial_ = true;
    }
}

WorldSphere Renderer::worldSphere(const Mesh& mesh, const glm::mat4& model) {
    const glm::vec3 centre = glm::vec3(model * glm::vec4((mesh.boundsMin() + mesh.boundsMax()) * 0.5f, 1.0f));
    // The longest axis scales the radius, so a stretched mesh still fits: half diagonal 1.7 with
    // scales 1, 2 and 3 gives 5.1.
    const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])), glm::length(glm::vec3(model[2]))});
    return {centre, glm::length(mesh.boundsMax() - mesh.boundsMin()) * 0.5f * scale};
}

bool Renderer::mayShow(const RenderView& view, const Mesh& mesh, const glm::mat4& model) {
    const WorldSphere sphere = worldSphere(mesh, model);
    return view.mayShow(sphere.centre, sphere.radius);
}

// Measured to the model's origin, not to the centre of its bounds; leaving out the square root
// keeps the order the same.
float Renderer::distanceTo(const RenderView& view, const glm::mat4& model) {
    glm::vec3 d = glm::vec3(model[3]) - view.cameraPosition;
    return glm::dot(d, d);
}

}  // namespace engine
