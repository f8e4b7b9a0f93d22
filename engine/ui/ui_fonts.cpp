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
        entry.texture = std::make_shared<Texture>(font.atlasSize(), font.atlasSize(), TextureFormat::R8);
        entry.texture->setName("ui-font-" + font.name());
        entry.texture->setWrap(TextureWrap::Clamp);
    }
    if (entry.version != font.version()) {
        // The coverage as one channel, which the device reads as white letters with that alpha
        // (the sprite shader's texture x colour tints them): a quarter of the memory of RGBA.
        entry.texture->setPixels(font.atlasSize(), font.atlasSize(), TextureFormat::R8, font.atlasPixels());
        entry.version = font.version();
    }
    return entry.texture;
}

}  // namespace engine
