/*
 * Turns TrueType bytes into glyph bitmaps packed in one atlas per font, and finds fonts by name
 * among registered folders. A lookup tries candidate files in order, and the first that parses
 * becomes a Font, whose vertical metrics and mean digit bearing are read once. Asking for a glyph
 * then either returns the cached entry or measures it, reserves a place and draws it. A full atlas
 * is emptied and refilled, so atlas positions hold only within one generation. Folders must be
 * added before a name is first asked for, because each lookup's result is kept.
 */
#include "engine/ui/font.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <optional>

#include <stb_truetype.h>

#include "engine/core/file_system.h"

namespace engine {

struct Font::Face {
    // `info` keeps a pointer into this buffer, so the bytes must stay unchanged for as long as the
    // face is used.
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
    // The mean side bearing of the digits, in font units (see digitBearings).
    float digitBearing = 0.0f;
    // Sizes the em square, not ascent to descent: with 1000 units per em, 20 pixels gives 0.02
    // pixels per unit.
    float scaleFor(int pixelSize) const {
        return stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize));
    }
};

namespace {

bool isDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

// A glyph's advance and the ink box's left and right ends, in font units.
struct InkMetrics {
    int advance = 0, left = 0, right = 0;
};
InkMetrics inkMetrics(const stbtt_fontinfo& info, int index) {
    InkMetrics m;
    int bearing = 0, y0 = 0, y1 = 0;
    stbtt_GetGlyphHMetrics(&info, index, &m.advance, &bearing);
    // Without a box both ink ends become 0, so the whole advance counts as right bearing.
    if (!stbtt_GetGlyphBox(&info, index, &m.left, &y0, &m.right, &y1)) m.left = m.right = 0;
    return m;
}

float meanDigitBearing(const stbtt_fontinfo& info) {
    float sum = 0.0f;
    int count = 0;
    for (char32_t c = U'0'; c <= U'9'; ++c) {
        const int index = stbtt_FindGlyphIndex(&info, static_cast<int>(c));
        if (index == 0) continue;
        const InkMetrics m = inkMetrics(info, index);
        // Adds both side bearings: advance 600 with ink from 50 to 540 gives 50 + 60, hence two
        // samples per digit. Digits the face lacks are skipped.
        sum += static_cast<float>(m.left + (m.advance - m.right));
        count += 2;
    }
    return count > 0 ? sum / static_cast<float>(count) : 0.0f;
}

}  // namespace

Font::Font() : face_(std::make_unique<Face>()) {}
// Defined here because destroying the unique_ptr needs the complete Face.
Font::~Font() = default;

std::shared_ptr<Font> Font::load(const std::filesystem::path& file, std::string* error) {
    const std::optional<std::string> read = FileSystem::read(file);
    if (!read) {
        if (error) *error = "cannot read font file " + file.string();
        return nullptr;
    }
    return fromBytes(std::vector<unsigned char>(read->begin(), read->end()), file.stem().string(), error);
}

std::shared_ptr<Font> Font::fromBytes(std::vector<unsigned char> bytes, std::string name,
                                      std::string* error) {
    // The constructor is private, so make_shared cannot reach it.
    std::shared_ptr<Font> font(new Font());
    Face& face = *font->face_;
    // Must come before stbtt_InitFont, which records the buffer's address.
    face.bytes = std::move(bytes);
    // stb_truetype trusts the tables it reads; at least make sure a font header is there.
    const int offset = face.bytes.size() >= 12
                           ? stbtt_GetFontOffsetForIndex(face.bytes.data(), 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&face.info, face.bytes.data(), offset)) {
        if (error) *error = "not a TrueType font: " + name;
        return nullptr;
    }
    stbtt_GetFontVMetrics(&face.info, &face.ascent, &face.descent, &face.lineGap);
    face.digitBearing = meanDigitBearing(face.info);
    font->name_ = std::move(name);
    font->atlas_.assign(static_cast<std::size_t>(font->atlasSize_ * font->atlasSize_), 0);
    return font;
}

FontLineMetrics Font::lineMetrics(int pixelSize) const {
    const float scale = face_->scaleFor(pixelSize);
    return {face_->ascent * scale, face_->descent * scale, face_->lineGap * scale};
}

float Font::kerning(char32_t left, char32_t right, int pixelSize) const {
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&face_->info, static_cast<int>(left),
                                                            static_cast<int>(right))) *
           face_->scaleFor(pixelSize);
}

bool Font::hasGlyph(char32_t codepoint) const {
    return stbtt_FindGlyphIndex(&face_->info, static_cast<int>(codepoint)) != 0;
}

void Font::clearAtlas() {
    std::fill(atlas_.begin(), atlas_.end(), 0);
    glyphs_.clear();
    // Starting at 1 leaves an empty border on the atlas's top and left edges.
    shelfCursor_ = {1, 1};
    shelfHeight_ = 0;
    // Tells holders of atlas positions to fetch their glyphs again; the version rises too because
    // the pixels changed.
    ++generation_;
    ++version_;
}

// Shelf packing: glyphs fill rows left to right; a row is as tall as its tallest glyph.
bool Font::reserve(glm::ivec2 size, glm::ivec2& position) {
    const int padding = 1;
    // With a 1024 atlas, a 30-wide glyph at x 1000 would reach 1031, so it opens a new shelf; if
    // the old one began at y 1 and is 20 tall, the new one starts at y 22.
    if (shelfCursor_.x + size.x + padding > atlasSize_) {
        shelfCursor_ = {1, shelfCursor_.y + shelfHeight_ + padding};
        shelfHeight_ = 0;
    }
    if (size.x + 2 * padding > atlasSize_ || shelfCursor_.y + size.y + padding > atlasSize_)
        return false;
    position = shelfCursor_;
    shelfCursor_.x += size.x + padding;
    shelfHeight_ = std::max(shelfHeight_, size.y);
    return true;
}

const AtlasGlyph& Font::glyph(char32_t codepoint, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    // The clamped size is at most 256 and fits the low 16 bits, so keys cannot collide: 'A' (65)
    // at 32 gives 65 * 65536 + 32.
    const std::uint64_t key = (static_cast<std::uint64_t>(codepoint) << 16) |
                              static_cast<std::uint64_t>(pixelSize);
    if (auto found = glyphs_.find(key); found != glyphs_.end()) return found->second;

    const int index = stbtt_FindGlyphIndex(&face_->info, static_cast<int>(codepoint));
    const float scale = face_->scaleFor(pixelSize);
    AtlasGlyph glyph;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&face_->info, index, &advance, &bearing);
    glyph.advance = static_cast<float>(advance) * scale;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // An empty glyph keeps a zero box: it takes no atlas space but is still cached for its
    // advance.
    if (!stbtt_IsGlyphEmpty(&face_->info, index))
        stbtt_GetGlyphBitmapBox(&face_->info, index, scale, scale, &x0, &y0, &x1, &y1);
    glyph.size = {x1 - x0, y1 - y0};
    glyph.offset = {x0, y0};
    if (isDigit(codepoint) && glyph.size.x > 0) {
        // Faces with proportional figures give some digits much wider bearings than the rest
        // (Quicksand's 4 and 1): numbers then show holes ("23.4 4m"). No digit keeps a bearing
        // wider than the mean of the face's digits.
        const InkMetrics ink = inkMetrics(face_->info, index);
        // With a mean of 55, bearings of 90 and 40 trim 35 and 0. At scale 0.02 the bitmap moves
        // left by 0.7 rounded to 1 pixel, while the advance shrinks by exactly 0.7.
        const float left = static_cast<float>(ink.left), right = static_cast<float>(ink.advance - ink.right);
        const float trimLeft = std::max(left - face_->digitBearing, 0.0f);
        const float trimRight = std::max(right - face_->digitBearing, 0.0f);
        glyph.offset.x -= static_cast<int>(std::lround(trimLeft * scale));
        glyph.advance -= (trimLeft + trimRight) * scale;
    }
    if (glyph.size.x > 0 && glyph.size.y > 0) {
        glm::ivec2 position;
        if (!reserve(glyph.size, position)) {
            // This glyph is not in the map yet, so clearing does not lose it. The retry then fails
            // only for one too big for an empty atlas, which keeps its advance but draws nothing.
            clearAtlas();
            if (!reserve(glyph.size, position)) glyph.size = {0, 0};  // larger than the atlas
        }
        if (glyph.size.x > 0) {
            glyph.atlasPosition = position;
            unsigned char* target = atlas_.data() + position.y * atlasSize_ + position.x;
            // The atlas width is the row stride, so the glyph is drawn straight into its place.
            stbtt_MakeGlyphBitmap(&face_->info, target, glyph.size.x, glyph.size.y, atlasSize_,
                                  scale, scale, index);
            ++version_;
        }
    }
    // Map growth leaves references to entries valid; clearAtlas() ends them, so copy a glyph
    // before fetching another.
    return glyphs_.emplace(key, glyph).first->second;
}

namespace {

struct Library {
    std::mutex mutex;
    std::unordered_map<std::string, std::shared_ptr<Font>> loaded;
    std::vector<std::filesystem::path> searchDirs;  // folders of faces shipped with the content
};

Library& library() {
    // Built on first use, so fonts can be requested during static initialisation elsewhere.
    static Library instance;
    return instance;
}

}  // namespace

void FontLibrary::addSearchDir(const std::filesystem::path& folder) {
    Library& lib = library();
    std::lock_guard lock(lib.mutex);
    if (std::find(lib.searchDirs.begin(), lib.searchDirs.end(), folder) == lib.searchDirs.end())
        lib.searchDirs.push_back(folder);
}

std::shared_ptr<Font> FontLibrary::get(std::string_view name) {
    Library& lib = library();
    // A face name is a file name, never a path out of the font folders.
    const bool plain = !name.empty() && name.find_first_of("/\\") == std::string_view::npos && name.find("..") == std::string_view::npos;
    // An empty name or one with path parts becomes the default face and shares its cache entry.
    const std::string wanted(plain ? name : kDefaultFont);
    // Held through loading, so two threads asking for one name do not load it twice.
    std::lock_guard lock(lib.mutex);
    auto& loaded = lib.loaded;
    if (auto found = loaded.find(wanted); found != loaded.end()) return found->second;

    std::vector<std::filesystem::path> candidates;
    // Only the content's font folders: the faces the game ships, never the system's.
    for (const auto& dir : lib.searchDirs) candidates.push_back(dir / (wanted + ".ttf"));
    // Folders are exhausted per name: the wanted face in the last folder still beats the default
    // face in the first.
    for (const auto& dir : lib.searchDirs) candidates.push_back(dir / (std::string(kDefaultFont) + ".ttf"));
    for (const auto& dir : lib.searchDirs) candidates.push_back(dir / (std::string(kFallbackFont) + ".ttf"));

    std::shared_ptr<Font> font;
    for (const auto& path : candidates) {
        if (!FileSystem::isFile(path)) continue;
        // A file that exists but does not parse is passed over for the next candidate.
        if ((font = Font::load(path))) break;
    }
    if (!font) std::fprintf(stderr, "ui: no font found for \"%s\"\n", wanted.c_str());
    // Stored under the requested name even when a substitute or null, so later calls neither
    // search the disk nor print the message again.
    loaded[wanted] = font;
    return font;
}

}  // namespace engine
