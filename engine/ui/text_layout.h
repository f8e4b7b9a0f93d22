#pragma once
// Text layout: places the glyphs of a UTF-8 string in a box with a size, an alignment and line
// breaks, ready to draw at a given number of screen pixels per unit. UTF-8 is decoded with the
// rendering layer's decodeUtf8.
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/rect_layout.h"

namespace engine {

class Font;

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

struct TextSettings {
    float fontSize = 32.0f;          // em size in local units
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;                // break lines that are wider than the box
    float lineSpacing = 1.0f;        // multiple of the font's line height
    float pixelsPerUnit = 1.0f;      // how large a unit shows on screen: glyphs are made that sharp
};

struct PlacedGlyph {
    UiRect rect;  // local units
    UiRect uv;    // in the font's atlas, (0, 0) at its top-left
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    glm::vec2 size{0.0f};   // width of the widest line and height of all lines, local units
    int lineCount = 0;
};

// Lays `text` out inside `box` (local units). Explicit "\n" always breaks; with `wrap`, lines
// break at spaces, and a word wider than the box breaks between letters.
TextLayout layoutText(Font& font, std::string_view text, const UiRect& box, const TextSettings& settings);
// The same into `out`, whose glyph list keeps its room.
void layoutText(Font& font, std::string_view text, const UiRect& box, const TextSettings& settings, TextLayout& out);

}  // namespace engine
