/*
 * Turns a label's fields into glyph quads and redoes as little of that work as it can. Two caches
 * stand side by side: look_ holds what the triangles were last built from, so that takeLookChange
 * reports a difference once, while key_ guards the glyph positions that populate gets through
 * layout. Both paths start at resolvedFont, which invalidates the kept layout whenever it looks
 * the face up again.
 */
#include "engine/ui/ui_text.h"

#include <array>
#include <string_view>

#include "engine/ui/font.h"
#include "engine/ui/shape_mesh.h"
#include "engine/ui/ui_fonts.h"

namespace engine {

namespace {

// The position in this table is the enum value that read and write cast to and from, so
// "MiddleCenter" stands for 4; the order must follow TextAnchor.
constexpr std::array<std::string_view, 9> kAnchorNames{
    "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
    "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};

// Exact comparison, floats included. A setting that affects the layout has to be compared here
// too, or changing it would leave the old glyphs in use.
bool sameSettings(const TextSettings& a, const TextSettings& b) {
    return a.fontSize == b.fontSize && a.alignment == b.alignment && a.wrap == b.wrap &&
           a.lineSpacing == b.lineSpacing && a.pixelsPerUnit == b.pixelsPerUnit;
}

}  // namespace

void FieldCodec<TextAnchor>::read(const Json& json, TextAnchor& value, LoadContext& context) {
    if (json.is_string())
        for (std::size_t i = 0; i < kAnchorNames.size(); ++i)
            if (json.get<std::string>() == kAnchorNames[i]) {
                value = static_cast<TextAnchor>(i);
                return;
            }
    // Reached for a non-string as well as for an unknown name; value keeps what it held before.
    context.fail("expected an alignment such as \"MiddleCenter\" or \"UpperLeft\"");
}

Json FieldCodec<TextAnchor>::write(const TextAnchor& value, const AssetStore*) {
    return std::string(kAnchorNames[static_cast<std::size_t>(value)]);
}

std::shared_ptr<Font> UiText::resolvedFont() {
    // While no face is held, the lookup repeats on each call, so a font that becomes available
    // later is picked up.
    if (!font_ || fontName_ != font) {
        fontName_ = font;
        font_ = FontLibrary::get(font);
        // key_ holds a bare pointer, and a new face could get the address of a released one; the
        // flag rules out a false match.
        hasLayout_ = false;
    }
    return font_;
}

const TextLayout& UiText::layout(const UiRect& rect, float pixelsPerUnit) {
    std::shared_ptr<Font> face = resolvedFont();
    if (!face) {
        layout_.glyphs.clear();
        layout_.size = glm::vec2(0.0f);
        layout_.lineCount = 0;
        return layout_;
    }
    TextSettings settings;
    settings.fontSize = fontSize;
    settings.alignment = alignment;
    settings.wrap = wrap;
    settings.lineSpacing = lineSpacing;
    // Whole-percent steps keep small scale animations from making new glyph sizes every frame.
    settings.pixelsPerUnit = std::round(pixelsPerUnit * 100.0f) / 100.0f;
    if (hasLayout_ && key_.font == face.get() && key_.generation == face->generation() && key_.text == text &&
        key_.rect == rect && sameSettings(key_.settings, settings))
        return layout_;
    layoutText(*face, text, rect, settings, layout_);
    key_.text = text;  // in place: the string keeps its room
    key_.rect = rect;
    key_.settings = settings;
    // Read after layoutText: if laying out the text changes the generation, the key holds the
    // newer value and the next call can still match.
    key_.generation = face->generation();
    key_.font = face.get();
    hasLayout_ = true;
    return layout_;
}

bool UiText::takeLookChange() {
    const Font* face = resolvedFont().get();
    // Other texts may have added glyphs to the shared atlas: its texture follows them even
    // while these triangles stay.
    if (font_) UiFonts::atlasTexture(*font_);
    const std::uint64_t generation = face ? face->generation() : 0;
    const bool same = look_.text == text && look_.font == font && look_.face == face && look_.generation == generation &&
                      look_.fontSize == fontSize && look_.alignment == alignment && look_.wrap == wrap &&
                      look_.lineSpacing == lineSpacing && look_.outlineColor == outlineColor &&
                      look_.outlineWidth == outlineWidth;
    // An unchanged look leaves look_ as it is; otherwise the new one is recorded below, so a
    // second call without further edits returns false.
    if (same) return false;
    // Assigned in place: the strings keep their room.
    look_.text = text;
    look_.font = font;
    look_.face = face;
    look_.generation = generation;
    look_.fontSize = fontSize;
    look_.alignment = alignment;
    look_.wrap = wrap;
    look_.lineSpacing = lineSpacing;
    look_.outlineColor = outlineColor;
    look_.outlineWidth = outlineWidth;
    return true;
}

void UiText::populate(UiMesh& mesh, const GraphicDrawContext& context) {
    const glm::vec4 c = drawColor();
    if (c.a <= 0.0f || text.empty()) return;
    const TextLayout& glyphs = layout(context.rect, pixelsPerUnit(context.localToScreen));
    if (glyphs.glyphs.empty()) return;
    // font_ is set here: without a face, layout returns no glyphs and the check above has already
    // left.
    mesh.setState(UiFonts::atlasTexture(*font_), context.clipped, context.clip);
    if (outlineWidth > 0.0f && outlineColor.a > 0.0f) {
        // Eight offset copies behind the letters make an even outline at small widths.
        glm::vec4 outline = outlineColor;
        // The outline fades with the letters: alpha 0.5 under text at 0.5 draws at 0.25.
        outline.a *= c.a;
        // 0.7071 is about 1/√2, which puts the diagonal copies as far out as the straight ones:
        // for a width of 2, d is 1.414 and the distance is again 2.
        const float w = outlineWidth, d = outlineWidth * 0.7071f;
        const glm::vec2 offsets[8] = {{w, 0}, {-w, 0}, {0, w}, {0, -w}, {d, d}, {-d, d}, {d, -d}, {-d, -d}};
        for (const glm::vec2& offset : offsets)
            for (const PlacedGlyph& g : glyphs.glyphs)
                addQuad(mesh, context.localToScreen, {g.rect.min + offset, g.rect.size}, outline, g.uv);
    }
    // Added after the outline copies so that the letters end up on top of them.
    for (const PlacedGlyph& g : glyphs.glyphs) addQuad(mesh, context.localToScreen, g.rect, c, g.uv);
}

}  // namespace engine
