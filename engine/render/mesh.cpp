/*
 * Keeps a mesh's bounds in step with its vertices and raises its version whenever the geometry is
 * replaced, which is how a device can tell that its upload is out of date.
 */
#include "engine/render/mesh.h"

#include <glm/common.hpp>

namespace engine {

Mesh::Mesh(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices, std::string name)
    : name_(std::move(name)), vertices_(std::move(vertices)), indices_(std::move(indices)) {
    computeBounds();
}

void Mesh::set(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    computeBounds();
    ++version_;
}

void Mesh::swapGeometry(std::vector<Vertex>& vertices, std::vector<std::uint32_t>& indices) {
    vertices_.swap(vertices);
    indices_.swap(indices);
    computeBounds();
    ++version_;
}

void Mesh::computeBounds() {
    // front() below needs at least one vertex, so an empty mesh gets a single point at the origin.
    if (vertices_.empty()) {
        boundsMin_ = boundsMax_ = glm::vec3(0.0f);
        return;
    }
    boundsMin_ = boundsMax_ = vertices_.front().position;
    for (const Vertex& v : vertices_) {
        boundsMin_ = glm::min(boundsMin_, v.position);
        boundsMax_ = glm::max(boundsMax_, v.position);
    }
}

// Assigning a new vector gives the memory back, which clear() would not; bounds and version stay.
void Mesh::releaseVertices() const { vertices_ = std::vector<Vertex>(); }

}  // namespace engine
