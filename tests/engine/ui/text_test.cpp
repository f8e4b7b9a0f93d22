// Fonts and text layout: glyphs come from the Quicksand (or DejaVu) faces the content ships.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "engine/core/content.h"
#include "engine/ui/font.h"
#include "engine/ui/text_layout.h"

namespace engine {
namespace {

const Content& testContent() {
    static const Content content = Content::fromSearchPath(TUMBLEWAY_CONTENT_DIRS);
    return content;
}

// The faces are found in the content's font folders, as a scene's interface finds them.
std::shared_ptr<Font> contentFont(std::string_view name) {
    for (const auto& root : testContent().roots()) FontLibrary::addSearchDir(root / "fonts");
    return FontLibrary::get(name);
}

std::shared_ptr<Font> uiFont() {
    auto font = contentFont(FontLibrary::kDefaultFont);
    if (!font) ADD_FAILURE() << "no interface font in the content";
    return font;
}

TEST(Font, TheContentShipsEveryFaceTheGameNamesWithItsLicence) {
    for (const char* file : {"fonts/Quicksand-Bold.ttf", "fonts/Quicksand-Medium.ttf", "fonts/DejaVuSans.ttf",
                             "fonts/Quicksand.copyright", "fonts/DejaVuSans.copyright"}) {
        const auto found = testContent().find(file);
        ASSERT_TRUE(found) << file;
        EXPECT_GT(std::filesystem::file_size(*found), 1000u) << file;
    }
    // What is drawn comes from the content, not from the system's font folders.
    for (const char* face : {"Quicksand-Bold", "Quicksand-Medium", "DejaVuSans"}) {
        const auto font = contentFont(face);
        ASSERT_TRUE(font) << face;
        EXPECT_EQ(font->name(), face);
    }
}

TEST(Font, RasterisesGlyphsIntoTheAtlasOnce) {
    auto font = uiFont();
    ASSERT_TRUE(font);
    const std::uint64_t before = font->version();
    const AtlasGlyph a = font->glyph(U'W', 40);
    EXPECT_GT(a.size.x, 10);
    EXPECT_GT(a.size.y, 10);
    EXPECT_LT(a.offset.y, 0);  // drawn above the baseline
    long coverage = 0;
    for (int y = 0; y < a.size.y; ++y)
        for (int x = 0; x < a.size.x; ++x)
            coverage += font->atlasPixels()[static_cast<std::size_t>((a.atlasPosition.y + y) * font->atlasSize() + a.atlasPosition.x + x)];
    EXPECT_GT(coverage, 255 * 40);
    const std::uint64_t after = font->version();
    EXPECT_GT(after, before);
    font->glyph(U'W', 40);
    EXPECT_EQ(font->version(), after);  // cached
    EXPECT_EQ(font->glyph(U' ', 40).size, glm::ivec2(0));
    EXPECT_GT(font->glyph(U' ', 40).advance, 0.0f);
}

// The blank between two digits side by side, in pixels, as the layout sets them.
float digitGap(Font& font, char32_t left, char32_t right, int pixels) {
    const AtlasGlyph& a = font.glyph(left, pixels);
    const AtlasGlyph& b = font.glyph(right, pixels);
    return a.advance - static_cast<float>(a.offset.x + a.size.x) + static_cast<float>(b.offset.x);
}

TEST(Font, NumbersShowNoHolesWhateverTheFacesFigures) {
    for (const std::string_view face : {std::string_view("Quicksand-Bold"), FontLibrary::kDefaultFont}) {
        SCOPED_TRACE(face);
        auto font = contentFont(face);
        if (!font) continue;  // a face that is not installed falls back to one that is tested too
        // Quicksand's 4 and 1 have far wider bearings than its other digits ("23.4 4m").
        const float usual = digitGap(*font, U'0', U'0', 100);
        for (char32_t d = U'0'; d <= U'9'; ++d) {
            EXPECT_LE(digitGap(*font, d, d, 100), usual * 1.5f + 1.0f) << static_cast<char>(d);
            EXPECT_GE(digitGap(*font, d, d, 100), 0.0f) << static_cast<char>(d);
        }
    }
}

TEST(Font, BrokenFileGivesAnErrorNotAFont) {
    std::string error;
    EXPECT_FALSE(Font::fromBytes({'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't', '!', '!', '!'}, "junk", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(Font::load("/nonexistent/face.ttf", &error));
    // An unknown face falls back to one that exists; a name is never a path.
    EXPECT_TRUE(contentFont("NoSuchFace-Bold"));
    EXPECT_EQ(FontLibrary::get("../../../usr/share/fonts/truetype/dejavu/DejaVuSans"),
              FontLibrary::get(FontLibrary::kDefaultFont));
}

UiRect bounds(const TextLayout& layout) {
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const auto& g : layout.glyphs) {
        lo = glm::min(lo, g.rect.min);
        hi = glm::max(hi, g.rect.max());
    }
    return {lo, hi - lo};
}

TEST(TextLayout, AlignmentPlacesTheTextInsideTheBox) {
    auto font = uiFont();
    ASSERT_TRUE(font);
    const UiRect box{{-200, -50}, {400, 100}};
    TextSettings s;
    s.fontSize = 30;
    struct Case { TextAnchor anchor; int h; int v; };  // -1 low side, 0 centre, 1 high side
    for (const Case c : {Case{TextAnchor::UpperLeft, -1, 1}, Case{TextAnchor::MiddleCenter, 0, 0},
                         Case{TextAnchor::LowerRight, 1, -1}}) {
        s.alignment = c.anchor;
        const TextLayout layout = layoutText(*font, "Play", box, s);
        ASSERT_EQ(layout.glyphs.size(), 4u);
        EXPECT_EQ(layout.lineCount, 1);
        const UiRect ink = bounds(layout);
        EXPECT_TRUE(box.contains(ink.min) && box.contains(ink.max()));
        const float left = ink.min.x - box.min.x, right = box.max().x - ink.max().x;
        const float below = ink.min.y - box.min.y, above = box.max().y - ink.max().y;
        // Where the free room went: 0 = all of it on the high side, 1 = all on the low side.
        EXPECT_NEAR(left / (left + right), (c.h + 1) * 0.5f, 0.05f);
        EXPECT_NEAR(below / (below + above), (c.v + 1) * 0.5f, 0.12f);
    }
}

TEST(TextLayout, WrapsAtSpacesAndHonoursLineBreaks) {
    auto font = uiFont();
    ASSERT_TRUE(font);
    TextSettings s;
    s.fontSize = 20;
    const UiRect narrow{{0, 0}, {120, 300}};
    const TextLayout wrapped = layoutText(*font, "one two three four five", narrow, s);
    EXPECT_GE(wrapped.lineCount, 3);
    EXPECT_LE(wrapped.size.x, 120.0f);
    EXPECT_EQ(wrapped.glyphs.size(), 19u);  // the spaces that broke lines draw nothing anyway

    s.wrap = false;
    const TextLayout unwrapped = layoutText(*font, "one two three four five", narrow, s);
    EXPECT_EQ(unwrapped.lineCount, 1);
    EXPECT_GT(unwrapped.size.x, 120.0f);
    EXPECT_EQ(layoutText(*font, "a\nb\n\nc", narrow, s).lineCount, 4);

    // One long word in a tiny box still breaks somewhere and never loops.
    s.wrap = true;
    const TextLayout word = layoutText(*font, "Tumbleway", {{0, 0}, {30, 100}}, s);
    EXPECT_GT(word.lineCount, 1);
    EXPECT_EQ(word.glyphs.size(), 9u);
}

TEST(TextLayout, KeepsItsSizeInUnitsWhateverThePixelDensity) {
    auto font = uiFont();
    ASSERT_TRUE(font);
    TextSettings s;
    s.fontSize = 24;
    s.wrap = false;
    const UiRect box{{0, 0}, {500, 60}};
    s.pixelsPerUnit = 1.0f;
    const TextLayout small = layoutText(*font, "Settings", box, s);
    s.pixelsPerUnit = 3.0f;
    const TextLayout large = layoutText(*font, "Settings", box, s);
    EXPECT_NEAR(small.size.x, large.size.x, small.size.x * 0.06f);
    // Sharper glyphs: three times the atlas pixels for the same letter.
    EXPECT_NEAR(large.glyphs[0].uv.size.x / small.glyphs[0].uv.size.x, 3.0f, 0.5f);
}

}  // namespace
}  // namespace engine
