#include "engine/ui/ui_fonts.h"

#include <mutex>
#include <unordered_map>

#include "engine/render/texture.h"
#include "engine/ui/font.h"

namespace engine {

std::shared_ptr<Texture> UiFonts::atlasTexture(Font& font) {
    struct Entry {
        std::shared_ptr<Texture> texture;
        std::uint64_t version = 0;
    };
    static std::mutex mutex;
    static std::unordered_map<const Font*, Entry> atlases;  // fonts live as long as the library
    std::lock_guard lock(mutex);
    Entry& entry = atlases[&font];
    if (!entry.texture) {
        entry.texture = std::make_shared<Texture>(font.atlasSize(), font.atlasSize(), TextureFormat::Rgba8);
        entry.texture->setName("ui-font-" + font.name());
        entry.texture->setWrap(TextureWrap::Clamp);
    }
    if (entry.version != font.version()) {
        // White letters whose alpha is the coverage: the sprite shader's texture x colour tints them.
        const std::vector<std::uint8_t>& coverage = font.atlasPixels();
        std::vector<std::uint8_t> rgba(coverage.size() * 4, 255);
        for (std::size_t i = 0; i < coverage.size(); ++i) rgba[i * 4 + 3] = coverage[i];
        entry.texture->setPixels(font.atlasSize(), font.atlasSize(), TextureFormat::Rgba8, std::move(rgba));
        entry.version = font.version();
    }
    return entry.texture;
}

}  // namespace engine
