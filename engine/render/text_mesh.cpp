/*
 * Lays a string out as one textured quad per glyph that has an area, and hands the mesh to the
 * draw list. Each draw asks for the mesh first, which is rebuilt only when a setting differs from
 * those of the last layout. Layout runs in atlas pixels with y down; the corners are then scaled
 * to object units and y is flipped.
 */
#include "engine/render/text_mesh.h"

#include <cstdio>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/render/draw_list.h"
#include "engine/render/font_atlas.h"
#include "engine/render/render_context.h"

namespace engine {

const Mesh& TextMesh::mesh() {
    const bool same = built_.valid && built_.text == text && built_.size == size && built_.lineSpacing == lineSpacing &&
                      built_.anchor == anchor && built_.alignment == alignment && built_.color == color;
    if (!same) rebuild();
    return mesh_;
}

void TextMesh::rebuild() {
    // Noted before the font is looked up, so a missing font is reported once per change of
    // settings rather than at every draw.
    built_ = {text, size, lineSpacing, anchor, alignment, color, true};
    if (!font_) {
        std::string error = "not in a running scene";
        if (Engine* running = engine()) font_ = FontAtlas::standard(running->content(), &error);
        if (!font_) {
            std::fprintf(stderr, "3D text cannot be drawn: %s\n", error.c_str());
            mesh_.set({}, {});
            return;
        }
    }
    std::vector<std::u32string> lines(1);
    for (char32_t c : decodeUtf8(text)) {
        if (c == U'\n') lines.emplace_back();
        else lines.back().push_back(c);
    }
    const float unit = size / font_->lineHeight();  // object units per atlas pixel
    const float step = font_->lineHeight() * lineSpacing;
    // Three lines of height 20 at spacing 1.5 make a step of 30 and a block of 20 + 2 * 30 = 80.
    // Empty text still counts as one line, so the subtraction cannot wrap.
    const float blockHeight = font_->lineHeight() + step * static_cast<float>(lines.size() - 1);
    float blockWidth = 0.0f;
    for (const auto& line : lines) blockWidth = std::max(blockWidth, font_->lineWidth(line));
    // Anchors are numbered row by row, three to a row: MiddleRight is 5, so column 2 and row 1,
    // which moves the block left by its full width and up by half its height.
    const int column = static_cast<int>(anchor) % 3, row = static_cast<int>(anchor) / 3;
    // Top left of the block in pixels from the anchor point (y down).
    const float left = -blockWidth * 0.5f * static_cast<float>(column);
    const float top = -blockHeight * 0.5f * static_cast<float>(row);

    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const float width = font_->lineWidth(lines[l]);
        float pen = left + (blockWidth - width) * 0.5f * static_cast<float>(alignment);
        const float baseTop = top + step * static_cast<float>(l);
        for (char32_t c : lines[l]) {
            const FontAtlas::Glyph& g = font_->glyph(c);
            if (g.size.x > 0.0f && g.size.y > 0.0f) {
                const float x0 = (pen + g.offset.x) * unit, x1 = (pen + g.offset.x + g.size.x) * unit;
                const float y0 = -(baseTop + g.offset.y) * unit, y1 = -(baseTop + g.offset.y + g.size.y) * unit;
                auto base = static_cast<std::uint32_t>(vertices.size());
                const glm::vec3 n(0.0f, 0.0f, -1.0f);
                vertices.push_back({{x0, y0, 0.0f}, n, {g.uvMin.x, g.uvMax.y}, color});
                vertices.push_back({{x1, y0, 0.0f}, n, {g.uvMax.x, g.uvMax.y}, color});
                vertices.push_back({{x1, y1, 0.0f}, n, {g.uvMax.x, g.uvMin.y}, color});
                vertices.push_back({{x0, y1, 0.0f}, n, {g.uvMin.x, g.uvMin.y}, color});
                indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            }
            pen += g.advance;
        }
    }
    mesh_.set(std::move(vertices), std::move(indices));
    block_.setTexture("_MainTex", font_->texture());
}

void TextMesh::collectDraws(DrawList& list, const RenderView& view, RenderContext& context) {
    // Comes before block_ is read, since a rebuild also sets the font texture there.
    const Mesh& glyphs = mesh();
    if (glyphs.indices().empty()) return;
    std::shared_ptr<Material> used = material_ ? material_ : context.builtInMaterial("engine/text");
    const glm::mat4& model = transform().localToWorldMatrix();
    list.add({&glyphs, used.get(), &block_.values(), model, distanceTo(view, model)});
}

}  // namespace engine
