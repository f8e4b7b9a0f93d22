#pragma once
// Font: a TrueType face rasterised by stb_truetype on demand, glyph by glyph at the exact pixel
// size a text is shown at, into one single-channel atlas bitmap on the CPU. Showing glyphs at
// their own pixel size keeps texts sharp on every screen without a distance-field shader.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// Vertical metrics at one pixel size, in pixels (descent is negative: below the baseline).
struct FontLineMetrics {
    float ascent = 0.0f;
    float descent = 0.0f;
    float lineGap = 0.0f;
    float lineHeight() const { return ascent - descent + lineGap; }
};

// A glyph placed in the atlas. Offsets are in pixels from the pen on the baseline, y down.
struct AtlasGlyph {
    glm::ivec2 atlasPosition{0};
    glm::ivec2 size{0};      // 0 for blank glyphs (space)
    glm::ivec2 offset{0};
    float advance = 0.0f;    // pixels to the next pen position
};

class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Reads a .ttf file; nullptr and `error` set when it cannot be read or is not a font.
    static std::shared_ptr<Font> load(const std::filesystem::path& file, std::string* error = nullptr);
    // The same from bytes in memory.
    static std::shared_ptr<Font> fromBytes(std::vector<unsigned char> bytes, std::string name,
                                           std::string* error = nullptr);

    const std::string& name() const { return name_; }
    FontLineMetrics lineMetrics(int pixelSize) const;
    // Pixels to add between `left` and `right` when they stand side by side.
    float kerning(char32_t left, char32_t right, int pixelSize) const;
    bool hasGlyph(char32_t codepoint) const;
    // The glyph at a pixel size, rasterised into the atlas the first time. When the atlas is
    // full it starts afresh (generation() rises): glyphs fetched before then are stale.
    const AtlasGlyph& glyph(char32_t codepoint, int pixelSize);

    // The atlas: single-channel coverage, rows from the top.
    int atlasSize() const { return atlasSize_; }
    const std::vector<std::uint8_t>& atlasPixels() const { return atlas_; }
    // Rises whenever the atlas pixels change.
    std::uint64_t version() const { return version_; }
    // Rises whenever the atlas was cleared.
    std::uint64_t generation() const { return generation_; }

    // Largest pixel size glyphs are rasterised at; larger texts are scaled up from it.
    static constexpr int kMaxPixelSize = 256;

private:
    Font();
    struct Face;
    void clearAtlas();
    bool reserve(glm::ivec2 size, glm::ivec2& position);

    std::unique_ptr<Face> face_;
    std::string name_;
    int atlasSize_ = 1024;
    std::vector<std::uint8_t> atlas_;
    std::unordered_map<std::uint64_t, AtlasGlyph> glyphs_;
    glm::ivec2 shelfCursor_{1, 1};
    int shelfHeight_ = 0;
    std::uint64_t version_ = 1;
    std::uint64_t generation_ = 1;
};

// Finds the interface fonts by name: a content file "fonts/<name>.ttf", else the default face,
// else DejaVu Sans, both from the content too. Keeps each loaded font for reuse.
class FontLibrary {
public:
    // The font called `name` ("Quicksand-Bold"), or the fallback when there is none; nullptr
    // only when no font at all can be found on this machine.
    static std::shared_ptr<Font> get(std::string_view name);
    // Adds a folder searched for "<name>.ttf" (a content "fonts" folder).
    static void addSearchDir(const std::filesystem::path& folder);
    // The face texts use when they name none.
    static constexpr std::string_view kDefaultFont = "Quicksand-Medium";
    // The face when even the default one is missing.
    static constexpr std::string_view kFallbackFont = "DejaVuSans";
};

}  // namespace engine
