#pragma once
// Assembles flat-shaded indexed meshes face by face: the low-poly look gives every face its
// own vertices and normal.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/mesh.h"

namespace engine {

class MeshBuilder {
public:
    // A triangle whose normal follows the right-hand rule (a, b, c); outward faces use that order.
    void triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                  const glm::vec2& ua = {0, 0}, const glm::vec2& ub = {1, 0}, const glm::vec2& uc = {0, 1});
    // A flat quad a-b-c-d (in order around its edge).
    void quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
              const glm::vec2& ua = {0, 0}, const glm::vec2& ub = {1, 0}, const glm::vec2& uc = {1, 1},
              const glm::vec2& ud = {0, 1});
    // A convex polygon as a fan around its first corner.
    void polygon(const std::vector<glm::vec3>& corners, const std::vector<glm::vec2>& uvs);
    // A vertex with its own normal (smooth surfaces), returning its index.
    std::uint32_t vertex(const Vertex& v);
    void index(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    // Flips faces whose normal points towards `inside` (fixes the winding of a closed convex part).
    void orientOutwardFrom(const glm::vec3& inside, std::size_t firstIndex = 0);

    std::size_t indexCount() const { return indices_.size(); }
    std::shared_ptr<Mesh> build(std::string name) const;

private:
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
};

}  // namespace engine
