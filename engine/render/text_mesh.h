#pragma once
// TextMesh: a line (or lines) of text standing in the world, facing -z of its object (towards a
// camera that looks along +z), read left to right along +x.
#include <memory>
#include <string>
#include <tuple>

#include <glm/vec4.hpp>

#include "engine/core/fields.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

class FontAtlas;

// Which point of the text box sits at the object's origin (its own name: the interface layer has
// an anchor enumeration of its own, read by name).
enum class TextMeshAnchor { UpperLeft = 0, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

class TextMesh : public Renderer {
public:
    std::string text;
    float size = 1.0f;         // height of one line in the object's units
    float lineSpacing = 1.0f;  // multiple of the line height between lines
    TextMeshAnchor anchor = TextMeshAnchor::MiddleCenter;
    TextAlignment alignment = TextAlignment::Center;
    glm::vec4 color{1.0f};

    static constexpr auto fields() {
        return std::tuple{field("text", &TextMesh::text), field("size", &TextMesh::size), field("lineSpacing", &TextMesh::lineSpacing),
                          field("anchor", &TextMesh::anchor), field("alignment", &TextMesh::alignment),
                          field("color", &TextMesh::color), field("material", &TextMesh::material_)};
    }

    // The glyph quads as last laid out (built on demand when a setting changed).
    const Mesh& mesh();
    void collectDraws(DrawList& list, const RenderView& view, RenderContext& context) override;

private:
    void rebuild();
    std::shared_ptr<FontAtlas> font_;
    Mesh mesh_;
    struct Built {
        std::string text;
        float size = 0, lineSpacing = 0;
        TextMeshAnchor anchor{};
        TextAlignment alignment{};
        glm::vec4 color{0.0f};
        bool valid = false;
    } built_;
};

}  // namespace engine
