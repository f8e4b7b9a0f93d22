/*
 * Collects vertices and triangle indices in two growing lists and turns them into a Mesh. The face
 * methods take the current vertex count as their base, append their own corners with one normal,
 * then index them, so no face reuses the corners of another. Once a closed part is in,
 * orientOutwardFrom can correct its winding and normals, and build hands over the result.
 */
#include "engine/render/mesh_builder.h"

#include <glm/geometric.hpp>

namespace engine {

namespace {

glm::vec3 faceNormal(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    glm::vec3 n = glm::cross(b - a, c - a);
    float length = glm::length(n);
    // A triangle without area has no direction, and dividing by its zero length would give NaN, so
    // straight up stands in.
    return length > 1e-12f ? n / length : glm::vec3(0, 1, 0);
}

}  // namespace

void MeshBuilder::triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                           const glm::vec2& ua, const glm::vec2& ub, const glm::vec2& uc) {
    glm::vec3 n = faceNormal(a, b, c);
    auto base = static_cast<std::uint32_t>(vertices_.size());
    vertices_.push_back({a, n, ua, glm::vec4(1.0f)});
    vertices_.push_back({b, n, ub, glm::vec4(1.0f)});
    vertices_.push_back({c, n, uc, glm::vec4(1.0f)});
    index(base, base + 1, base + 2);
}

void MeshBuilder::quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                       const glm::vec2& ua, const glm::vec2& ub, const glm::vec2& uc, const glm::vec2& ud) {
    glm::vec3 n = faceNormal(a, b, c);
    if (glm::dot(n, n) < 0.5f) n = faceNormal(a, c, d);
    auto base = static_cast<std::uint32_t>(vertices_.size());
    vertices_.push_back({a, n, ua, glm::vec4(1.0f)});
    vertices_.push_back({b, n, ub, glm::vec4(1.0f)});
    vertices_.push_back({c, n, uc, glm::vec4(1.0f)});
    vertices_.push_back({d, n, ud, glm::vec4(1.0f)});
    index(base, base + 1, base + 2);
    index(base, base + 2, base + 3);
}

void MeshBuilder::polygon(const std::vector<glm::vec3>& corners, const std::vector<glm::vec2>& uvs) {
    if (corners.size() < 3) return;
    glm::vec3 n(0.0f);
    // Summing the fan's cross products lets larger triangles weigh more and survives corners in a
    // line. For (0,0,0), (1,0,0), (2,0,0), (2,2,0) the first product is zero and the second is
    // (0,0,4), so the normal is (0,0,1).
    for (std::size_t i = 1; i + 1 < corners.size(); ++i) n += glm::cross(corners[i] - corners[0], corners[i + 1] - corners[0]);
    n = glm::length(n) > 1e-12f ? glm::normalize(n) : glm::vec3(0, 1, 0);
    auto base = static_cast<std::uint32_t>(vertices_.size());
    for (std::size_t i = 0; i < corners.size(); ++i) {
        vertices_.push_back({corners[i], n, i < uvs.size() ? uvs[i] : glm::vec2(0.0f), glm::vec4(1.0f)});
    }
    for (std::uint32_t i = 1; i + 1 < corners.size(); ++i) index(base, base + i, base + i + 1);
}

std::uint32_t MeshBuilder::vertex(const Vertex& v) {
    vertices_.push_back(v);
    return static_cast<std::uint32_t>(vertices_.size() - 1);
}

void MeshBuilder::index(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    indices_.insert(indices_.end(), {a, b, c});
}

void MeshBuilder::orientOutwardFrom(const glm::vec3& inside, std::size_t firstIndex) {
    // firstIndex must be the start of a triangle, such as an indexCount() taken before the part
    // was added; otherwise the triples would mix corners of different faces.
    for (std::size_t i = firstIndex; i + 2 < indices_.size(); i += 3) {
        Vertex& a = vertices_[indices_[i]];
        const Vertex& b = vertices_[indices_[i + 1]];
        const Vertex& c = vertices_[indices_[i + 2]];
        glm::vec3 centre = (a.position + b.position + c.position) / 3.0f;
        glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::dot(n, centre - inside) < 0.0f) {
            std::swap(indices_[i + 1], indices_[i + 2]);
            // Flat faces own their vertices: turn their normals round too.
            for (std::size_t k = 0; k < 3; ++k) {
                Vertex& v = vertices_[indices_[i + k]];
                // The two triangles of a quad share two vertices. The test keeps the second
                // triangle from turning back a normal that the first has already turned.
                if (glm::dot(v.normal, centre - inside) < 0.0f) v.normal = -v.normal;
            }
        }
    }
}

std::shared_ptr<Mesh> MeshBuilder::build(std::string name) const {
    // The lists stay in the builder, so build can be called again, even after more faces.
    return std::make_shared<Mesh>(vertices_, indices_, std::move(name));
}

}  // namespace engine
