/*
 * Turns UTF-8 text into placed glyph rectangles. The text is decoded, cut into lines measured in
 * pixels at a whole glyph size, then aligned in the box and converted back to local units.
 * LineBreaker chooses and measures the lines, and layoutOnce places their glyphs. Asking the font
 * for glyphs can move those already in its atlas, so layoutText compares the font's generation
 * before and after a pass.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/render/font_atlas.h"
#include "engine/ui/font.h"

namespace engine {

namespace {

// A half-open range of code points. The range may end in spaces that the width leaves out.
struct Line {
    std::size_t begin = 0, end = 0;
    float width = 0.0f;  // pixels
};

class LineBreaker {
public:
    // Keeps references, so the font and the text must outlive the breaker.
    LineBreaker(Font& font, const std::u32string& text, int pixelSize)
        : font_(font), text_(text), pixelSize_(pixelSize) {}

    float advance(std::size_t i) {
        float a = font_.glyph(text_[i], pixelSize_).advance;
        // Kerning depends on the next character, so the last one of the text or before a line
        // break gets none.
        if (i + 1 < text_.size() && text_[i + 1] != U'\n') a += font_.kerning(text_[i], text_[i + 1], pixelSize_);
        return a;
    }
    float width(std::size_t begin, std::size_t end) {
        while (end > begin && text_[end - 1] == U' ') --end;  // trailing spaces take no room
        float w = 0.0f;
        for (std::size_t i = begin; i < end; ++i) w += advance(i);
        return w;
    }

    // Fills each line greedily. With 10-pixel characters and a limit of 45, "aa bbb" overflows at
    // the second "b" (50), goes back to the space and gives "aa" and "bbb".
    void lines(bool wrap, float maxWidth, std::vector<Line>& result) {
        result.clear();
        std::size_t begin = 0;
        // The test includes the end of the text, so empty text gives one empty line and "a\n"
        // gives two. The height formula in layoutOnce relies on there being at least one line.
        while (begin <= text_.size()) {
            std::size_t end = begin, lastSpace = std::string::npos;
            float w = 0.0f;
            bool broke = false;
            while (end < text_.size() && text_[end] != U'\n') {
                const float a = advance(end);
                // Requiring end > begin puts at least one character on a line; without it a box
                // narrower than a letter would loop forever. Spaces never cause a break and may
                // hang over the edge.
                if (wrap && w + a > maxWidth && end > begin && text_[end] != U' ') {
                    std::size_t cut = lastSpace != std::string::npos ? lastSpace : end;
                    result.push_back({begin, cut, width(begin, cut)});
                    // The space at the break is dropped, while a word cut between letters resumes
                    // at the letter that did not fit.
                    begin = lastSpace != std::string::npos ? lastSpace + 1 : end;
                    broke = true;
                    break;
                }
                if (text_[end] == U' ') lastSpace = end;
                w += a;
                ++end;
            }
            if (broke) continue;
            result.push_back({begin, end, width(begin, end)});
            if (end >= text_.size()) break;
            begin = end + 1;  // past the "\n"
        }
    }

private:
    Font& font_;
    const std::u32string& text_;
    int pixelSize_;
};

// The share of the spare width that goes to the left of a line.
float horizontalFactor(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft: case TextAnchor::MiddleLeft: case TextAnchor::LowerLeft: return 0.0f;
        case TextAnchor::UpperCenter: case TextAnchor::MiddleCenter: case TextAnchor::LowerCenter: return 0.5f;
        default: return 1.0f;
    }
}

float verticalFactor(TextAnchor a) {  // 0 = top, 0.5 = middle, 1 = bottom
    switch (a) {
        case TextAnchor::UpperLeft: case TextAnchor::UpperCenter: case TextAnchor::UpperRight: return 0.0f;
        case TextAnchor::MiddleLeft: case TextAnchor::MiddleCenter: case TextAnchor::MiddleRight: return 0.5f;
        default: return 1.0f;
    }
}

void layoutOnce(Font& font, const std::u32string& text, const UiRect& box, const TextSettings& s,
                std::vector<Line>& lines, TextLayout& layout) {
    layout.glyphs.clear();
    layout.size = glm::vec2(0.0f);
    layout.lineCount = 0;
    // Written as negated comparisons so that NaN is rejected too; the result then stays empty with
    // no lines.
    if (!(s.fontSize > 0.0f) || !(s.pixelsPerUnit > 0.0f)) return;
    const int pixelSize = std::clamp(static_cast<int>(std::lround(s.fontSize * s.pixelsPerUnit)), 1,
                                     Font::kMaxPixelSize);
    // Derived from the rounded size, so rounding or the size limit changes sharpness but not the
    // size in the box. Font size 9 at 1.5 pixels per unit is 13.5, made as 14 pixels of 9/14 unit
    // each, which is 9 units again.
    const float unitsPerPixel = s.fontSize / static_cast<float>(pixelSize);
    const FontLineMetrics metrics = font.lineMetrics(pixelSize);
    const float lineHeight = metrics.lineHeight() * s.lineSpacing;

    LineBreaker breaker(font, text, pixelSize);
    breaker.lines(s.wrap, box.size.x / unitsPerPixel, lines);
    layout.lineCount = static_cast<int>(lines.size());
    float widest = 0.0f;
    for (const Line& line : lines) widest = std::max(widest, line.width);
    // Line spacing counts only between lines. Three lines with line height 20, ascent 15 and
    // descent -5 take 2 * 20 + 20 = 60 pixels.
    const float blockHeight = lineHeight * static_cast<float>(lines.size() - 1) + metrics.ascent - metrics.descent;
    layout.size = glm::vec2(widest, blockHeight) * unitsPerPixel;

    // The y axis points up, so the top is the box's maximum. A 60-unit block centred in a box from
    // 0 to 100 starts at 100 - 40 * 0.5 = 80. Text taller than the box gives a negative spare
    // height and sticks out.
    const float top = box.max().y - (box.size.y - layout.size.y) * verticalFactor(s.alignment);
    const float atlas = static_cast<float>(font.atlasSize());
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        // Each line is aligned by its own width, not by the widest line's.
        const float left = box.min.x + (box.size.x - line.width * unitsPerPixel) * horizontalFactor(s.alignment);
        const float baseline = top - (metrics.ascent + lineHeight * static_cast<float>(l)) * unitsPerPixel;
        float pen = 0.0f;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const AtlasGlyph& g = font.glyph(text[i], pixelSize);
            // Glyphs without pixels, such as spaces, only move the pen.
            if (g.size.x > 0 && g.size.y > 0) {
                // Whole pixels from the line start keep each glyph on the pixel grid it was made for.
                const float x = std::round(pen + static_cast<float>(g.offset.x));
                PlacedGlyph placed;
                placed.rect.size = glm::vec2(g.size) * unitsPerPixel;
                // The glyph offset runs downward from the baseline: with offset -12 and height 12
                // the glyph's bottom edge lies on the baseline.
                placed.rect.min = {left + x * unitsPerPixel,
                                   baseline - static_cast<float>(g.offset.y + g.size.y) * unitsPerPixel};
                placed.uv = {glm::vec2(g.atlasPosition) / atlas, glm::vec2(g.size) / atlas};
                layout.glyphs.push_back(placed);
            }
            // The pen keeps its fractions; only the drawn position is rounded, so rounding errors
            // do not add up along the line.
            pen += breaker.advance(i);
        }
    }
}

}  // namespace

TextLayout layoutText(Font& font, std::string_view text, const UiRect& box, const TextSettings& settings) {
    TextLayout layout;
    layoutText(font, text, box, settings, layout);
    return layout;
}

void layoutText(Font& font, std::string_view text, const UiRect& box, const TextSettings& settings, TextLayout& out) {
    // Working room kept from call to call: a label that changes every frame allocates nothing.
    thread_local std::u32string codes;
    thread_local std::vector<Line> lines;
    decodeUtf8(text, codes);
    // Must be read before the first pass, which may itself change it. layoutOnce clears its output
    // first, so a second pass replaces the first.
    const std::uint64_t generation = font.generation();
    layoutOnce(font, codes, box, settings, lines, out);
    // The atlas filled up part way: the earlier glyphs moved, so place them all again.
    if (font.generation() != generation) layoutOnce(font, codes, box, settings, lines, out);
}

}  // namespace engine
