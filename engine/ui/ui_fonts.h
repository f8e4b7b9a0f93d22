#pragma once
// UiFonts: the device-side copy of each font's atlas, refreshed when new glyphs were added.
#include <memory>

namespace engine {

class Font;
class Texture;

class UiFonts {
public:
    // The atlas of `font` as a texture (white, alpha = coverage), up to date with its pixels.
    static std::shared_ptr<Texture> atlasTexture(Font& font);
};

}  // namespace engine
