#pragma once
// Batches of textured, coloured 2D quads in pixels of the current target ((0, 0) at the top
// left, y down): the interface canvas and screen-space pictures draw through it. Quads that
// share a texture, material and clip rectangle go to the device as one draw.
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_device.h"

namespace engine {

class ShaderGlobals;

// A rectangle in pixels, or in texture space for UVs (v up: v0 is the bottom edge).
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
};

class Batch2D {
public:
    // `defaultMaterial`: the sprite material used when none is set (texture x vertex colour).
    Batch2D(RenderDevice& device, const ShaderGlobals& globals, std::shared_ptr<Material> defaultMaterial);

    // Starts drawing onto the device's current target of that size.
    void begin(int targetWidth, int targetHeight);
    // Sends what is queued; begin/end pairs may nest nothing.
    void end();

    // Material for the quads that follow (nullptr: the sprite material). Its shader gets the
    // texture as "_MainTex" and the per-vertex `extra` in a_normal (e.g. size and corner radius
    // for rounded shapes).
    void setMaterial(std::shared_ptr<Material> material);
    // Texture for the quads that follow (nullptr: plain white).
    void setTexture(std::shared_ptr<Texture> texture);
    // Clips the quads that follow to a rectangle in pixels (nullopt: no clipping).
    void setClip(const std::optional<Rect>& clip);

    // An axis-aligned quad. `uv` in texture space (v up).
    void quad(const Rect& rect, const glm::vec4& colour, const Rect& uv = {0, 0, 1, 1}, const glm::vec3& extra = glm::vec3(0.0f));
    // Any four corners (top left, top right, bottom right, bottom left) with their UVs.
    void quad(const glm::vec2 corners[4], const glm::vec2 uvs[4], const glm::vec4& colour, const glm::vec3& extra = glm::vec3(0.0f));
    // Sends the queued quads to the device now.
    void flush();

    int targetWidth() const { return width_; }
    int targetHeight() const { return height_; }
    // Draw calls sent since begin().
    int flushes() const { return flushes_; }

private:
    RenderDevice& device_;
    const ShaderGlobals& globals_;
    std::shared_ptr<Material> defaultMaterial_;
    std::shared_ptr<Material> material_;
    std::shared_ptr<Texture> texture_;
    std::optional<Rect> clip_;
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    // Each flush draws from its own mesh: the device may still be reading the previous one.
    std::vector<std::unique_ptr<Mesh>> meshes_;
    std::size_t nextMesh_ = 0;
    ShaderValues drawValues_;
    int width_ = 1, height_ = 1;
    int flushes_ = 0;
};

}  // namespace engine
