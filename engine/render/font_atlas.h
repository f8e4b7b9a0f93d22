#pragma once
// A font rasterised once into a coverage texture (stb_truetype), with the glyph boxes needed to
// lay out text. Covers Latin-1 (U+0020..U+00FF); other characters show as '?'.
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/texture.h"

namespace engine {

class Content;

class FontAtlas {
public:
    struct Glyph {
        glm::vec2 offset{0.0f};  // top left of the box from the pen, pixels (y down)
        glm::vec2 size{0.0f};    // pixels
        glm::vec2 uvMin{0.0f};   // texture space, v up: uvMin is the bottom left
        glm::vec2 uvMax{0.0f};
        float advance = 0.0f;
    };

    // Rasterises `fontFile` at `pixelHeight`; nullptr with `error` when the file is unusable.
    static std::shared_ptr<FontAtlas> load(const std::filesystem::path& fontFile, float pixelHeight, std::string* error = nullptr);
    // The game's font (the content's fonts/Quicksand-Bold.ttf), else fonts/DejaVuSans.ttf, at 48
    // pixels; shared.
    static std::shared_ptr<FontAtlas> standard(const Content& content, std::string* error = nullptr);

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    float pixelHeight() const { return pixelHeight_; }
    float ascent() const { return ascent_; }
    float lineHeight() const { return lineHeight_; }
    const Glyph& glyph(char32_t codepoint) const;
    // Width in pixels of one line.
    float lineWidth(std::u32string_view line) const;

private:
    std::shared_ptr<Texture> texture_;
    float pixelHeight_ = 0.0f;
    float ascent_ = 0.0f;
    float lineHeight_ = 0.0f;
    std::array<Glyph, 224> glyphs_{};
};

// The characters of UTF-8 text (bad bytes become '?').
std::u32string decodeUtf8(std::string_view text);
// The same into `out`, which keeps its room (text laid out again and again).
void decodeUtf8(std::string_view text, std::u32string& out);

}  // namespace engine
