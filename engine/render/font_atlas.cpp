/*
 * Turns a font file into one 1024 by 1024 coverage texture and a table of glyph boxes, so that
 * text can be drawn as textured quads. Loading packs the glyphs and converts the font's own
 * metrics to pixels; after that the atlas is only read, by character lookup and line measuring. A
 * shared standard atlas is kept for as long as some caller holds it. The UTF-8 decoder produces
 * the code points that the lookup takes.
 */
#include "engine/render/font_atlas.h"

#include <mutex>
#include <optional>

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include "engine/core/content.h"
#include "engine/core/file_system.h"

namespace engine {

namespace {

// The range ends before 32 + 224 = 256. kCount must match the size of glyphs_ in the header, which
// load() fills by index.
constexpr int kFirst = 32;
constexpr int kCount = 224;
constexpr int kAtlasSize = 1024;

}  // namespace

std::shared_ptr<FontAtlas> FontAtlas::load(const std::filesystem::path& fontFile, float pixelHeight, std::string* error) {
    const std::optional<std::string> bytes = FileSystem::read(fontFile);
    if (!bytes) {
        if (error) *error = fontFile.string() + ": cannot be read";
        return nullptr;
    }
    std::vector<unsigned char> data(bytes->begin(), bytes->end());
    stbtt_fontinfo info;
    // The empty test comes first because the offset lookup reads the header bytes. `info` keeps a
    // pointer into `data`, so `data` must live until the metrics below are read.
    if (data.empty() || !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
        if (error) *error = fontFile.string() + ": not a font stb_truetype can read";
        return nullptr;
    }
    std::vector<unsigned char> pixels(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
    std::vector<stbtt_packedchar> packed(kCount);
    stbtt_pack_context pack;
    if (!stbtt_PackBegin(&pack, pixels.data(), kAtlasSize, kAtlasSize, 0, 2, nullptr)) {
        if (error) *error = fontFile.string() + ": cannot start packing";
        return nullptr;
    }
    stbtt_PackSetOversampling(&pack, 1, 1);
    // Returns 0 when a glyph found no room. Packing is ended before that is tested, so both paths
    // free the packer's memory.
    const bool fits = stbtt_PackFontRange(&pack, data.data(), 0, pixelHeight, kFirst, kCount, packed.data()) != 0;
    stbtt_PackEnd(&pack);
    if (!fits) {
        if (error) *error = fontFile.string() + ": glyphs do not fit the atlas at this size";
        return nullptr;
    }
    auto atlas = std::make_shared<FontAtlas>();
    atlas->pixelHeight_ = pixelHeight;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    const float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
    atlas->ascent_ = ascent * scale;
    // The descent is negative in stb_truetype, so subtracting it adds height: 800 - (-200) + 0
    // units at a scale of 0.048 give 48 pixels.
    atlas->lineHeight_ = (ascent - descent + gap) * scale;
    for (int i = 0; i < kCount; ++i) {
        const stbtt_packedchar& p = packed[static_cast<std::size_t>(i)];
        Glyph& g = atlas->glyphs_[static_cast<std::size_t>(i)];
        // stb_truetype measures yoff from the baseline, negative upwards. Adding the ascent
        // measures from the top of the line: -30 with an ascent of 38 gives 8.
        g.offset = {p.xoff, p.yoff + atlas->ascent_};
        g.size = {p.xoff2 - p.xoff, p.yoff2 - p.yoff};
        // The atlas rows run from the top; the texture's v runs up.
        g.uvMin = {p.x0 / static_cast<float>(kAtlasSize), 1.0f - p.y1 / static_cast<float>(kAtlasSize)};
        // A glyph in rows 0 to 256 gets v from 0.75 to 1.
        g.uvMax = {p.x1 / static_cast<float>(kAtlasSize), 1.0f - p.y0 / static_cast<float>(kAtlasSize)};
        g.advance = p.xadvance;
    }
    atlas->texture_ = std::make_shared<Texture>();
    atlas->texture_->setPixels(kAtlasSize, kAtlasSize, TextureFormat::R8, std::move(pixels));
    atlas->texture_->setWrap(TextureWrap::Clamp);
    atlas->texture_->setName("font:" + fontFile.filename().string());
    return atlas;
}

std::shared_ptr<FontAtlas> FontAtlas::standard(const Content& content, std::string* error) {
    static std::mutex mutex;
    // Weak, so the atlas is freed with its last user and loaded again on the next call. The lock
    // stops two threads from loading it at once.
    static std::weak_ptr<FontAtlas> shared;
    std::lock_guard lock(mutex);
    if (auto atlas = shared.lock()) return atlas;
    std::string problems;
    for (const char* name : {"fonts/Quicksand-Bold.ttf", "fonts/DejaVuSans.ttf"}) {
        const std::optional<std::filesystem::path> file = content.find(name);
        if (!file) {
            problems += (problems.empty() ? "" : "; ") + std::string(name) + " is not in the content";
            continue;
        }
        std::string e;
        if (auto atlas = load(*file, 48.0f, &e)) {
            shared = atlas;
            return atlas;
        }
        problems += (problems.empty() ? "" : "; ") + e;
    }
    if (error) *error = "no usable font: " + problems;
    return nullptr;
}

const FontAtlas::Glyph& FontAtlas::glyph(char32_t codepoint) const {
    // The replacement '?' is 63, so it reads entry 31. Control characters, line breaks included,
    // also end up here and take its width.
    if (codepoint < kFirst || codepoint >= static_cast<char32_t>(kFirst + kCount)) codepoint = U'?';
    return glyphs_[codepoint - kFirst];
}

float FontAtlas::lineWidth(std::u32string_view line) const {
    float width = 0.0f;
    for (char32_t c : line) width += glyph(c).advance;
    return width;
}

std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    decodeUtf8(text, out);
    return out;
}

void decodeUtf8(std::string_view text, std::u32string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xe ? 2 : (c >> 3) == 0x1e ? 3 : -1;
        // A sequence cut off by the end of the text gives '?'. For a single byte the added 1 makes
        // this test false.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size() + (extra == 0 ? 1 : 0)) {
            out.push_back(U'?');
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte. For C3 A9, C3 & 1F is 3, and 3 << 6 | 29 (hex)
        // is E9, an e with an acute accent.
        char32_t code = extra == 0 ? c : c & (0x3f >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xc0) != 0x80) ok = false;
            code = (code << 6) | (next & 0x3f);
        }
        out.push_back(ok ? code : U'?');
        // After a bad sequence only one byte is skipped, so a valid character starting inside it
        // is still found.
        i += ok ? static_cast<std::size_t>(extra) + 1 : 1;
    }
}

}  // namespace engine
