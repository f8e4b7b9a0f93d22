#pragma once
// Indexed triangle meshes: the CPU copy (kept for tests and the null device) and its device upload.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/gpu_resource.h"

namespace engine {

struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};
};

class Mesh {
public:
    Mesh() = default;
    Mesh(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices, std::string name = {});
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    std::size_t triangleCount() const { return indices_.size() / 3; }
    // Replaces the geometry (particles and text do this every frame; the upload follows at draw).
    void set(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices);
    // The same, trading buffers: the caller's vectors come back holding the previous geometry,
    // so that what is rebuilt every frame keeps its room instead of allocating anew.
    void swapGeometry(std::vector<Vertex>& vertices, std::vector<std::uint32_t>& indices);
    // Geometry that changes often is streamed rather than kept static on the device.
    bool dynamic() const { return dynamic_; }
    void setDynamic(bool dynamic) { dynamic_ = dynamic; }

    // A mesh made for one device only (merged geometry) lets the device that uploaded it drop
    // its vertices (indices and bounds stay); the program's GL device does.
    void setVerticesReleasable(bool releasable) { verticesReleasable_ = releasable; }
    bool verticesReleasable() const { return verticesReleasable_; }
    void releaseVertices() const;

    glm::vec3 boundsMin() const { return boundsMin_; }
    glm::vec3 boundsMax() const { return boundsMax_; }
    std::uint64_t version() const { return version_; }
    const GpuSlot& gpu() const { return gpu_; }

private:
    void computeBounds();
    std::string name_;
    mutable std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    glm::vec3 boundsMin_{0.0f};
    glm::vec3 boundsMax_{0.0f};
    bool dynamic_ = false;
    bool verticesReleasable_ = false;
    std::uint64_t version_ = 1;
    GpuSlot gpu_;
};

}  // namespace engine
