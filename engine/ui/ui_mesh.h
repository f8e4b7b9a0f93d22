#pragma once
// UiMesh: the triangles of a canvas in screen pixels, grouped in draws that share a texture and
// a clip rectangle. Built on the CPU by the interface layer, drawn by the renderer in one pass.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/rect_layout.h"

namespace engine {

class Texture;

struct UiVertex {
    glm::vec2 position;  // screen pixels, origin lower-left, y up
    glm::vec2 uv;        // texture coordinates, (0, 0) at the top-left of the texture
    glm::vec4 color;     // straight (not premultiplied) colour
};

struct UiDraw {
    std::shared_ptr<Texture> texture;  // drawn as colour x texture; null: the colour alone
    bool clipped = false;
    UiRect clip;                       // screen pixels, used when `clipped`
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

class UiMesh {
public:
    void clear();
    // Starts (or continues, when nothing changes) the draw that the next triangles belong to.
    void setState(const std::shared_ptr<Texture>& texture, bool clipped, const UiRect& clip);
    // Adds a vertex, returning its index.
    std::uint32_t addVertex(const UiVertex& vertex);
    void addTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    // Adds the triangles of another mesh (one element's own) after these, in its draws' states.
    void append(const UiMesh& piece);

    // Rises at every clear: a renderer uploads the triangles again only when it has changed.
    std::uint64_t version() const { return version_; }

    const std::vector<UiVertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    const std::vector<UiDraw>& draws() const { return draws_; }

private:
    std::vector<UiVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<UiDraw> draws_;
    UiDraw current_;
    std::uint64_t version_ = 1;
};

}  // namespace engine
