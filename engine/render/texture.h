#pragma once
// Textures: pixels kept on the CPU side (so a null device can hold them) and uploaded on first use.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/gpu_resource.h"
#include "engine/render/image.h"

namespace engine {

enum class TextureFormat { Rgba8, R8 };
enum class TextureFilter { Nearest, Linear };
enum class TextureWrap { Repeat, Clamp };

class Texture : public std::enable_shared_from_this<Texture> {
public:
    Texture() = default;
    Texture(int width, int height, TextureFormat format = TextureFormat::Rgba8);
    virtual ~Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // A texture holding a copy of `image`.
    static std::shared_ptr<Texture> fromImage(const Image& image, std::string name = {});
    // A one-colour 2x2 texture (0..255 per channel).
    static std::shared_ptr<Texture> solid(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a, std::string name);
    // Smooth tiling value noise in every channel (different per channel), `cells` across; read
    // from the nearest texel (make it fine enough that this does not show).
    static std::shared_ptr<Texture> noise(int size, int cells, std::uint32_t seed, std::string name);
    // The same with a cell count per channel (r, g, b, a): noises of several sizes in one read.
    static std::shared_ptr<Texture> noise(int size, const std::array<int, 4>& cells, std::uint32_t seed, std::string name);

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }
    TextureFilter filter() const { return filter_; }
    TextureWrap wrap() const { return wrap_; }
    bool mipmaps() const { return mipmaps_; }
    void setFilter(TextureFilter filter) { filter_ = filter; touch(); }
    void setWrap(TextureWrap wrap) { wrap_ = wrap; touch(); }
    void setMipmaps(bool on) { mipmaps_ = on; touch(); }

    // Pixel bytes, rows from the top (4 bytes a pixel for Rgba8, 1 for R8); empty once released.
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // Replaces the pixels; the device uploads them again at next use.
    void setPixels(int width, int height, TextureFormat format, std::vector<std::uint8_t> pixels);
    // Lets the pixels go once the one device that draws them holds its own copy: size and format
    // stay, a change of filter, wrap or mipmaps still reaches the device, setPixels brings new ones.
    void releasePixels() const;
    bool pixelsReleased() const { return pixelsReleased_; }

    virtual bool isRenderTarget() const { return false; }
    std::uint64_t version() const { return version_; }
    const GpuSlot& gpu() const { return gpu_; }

protected:
    void touch() { ++version_; }
    int width_ = 0;
    int height_ = 0;
    TextureFormat format_ = TextureFormat::Rgba8;

private:
    std::string name_;
    TextureFilter filter_ = TextureFilter::Linear;
    TextureWrap wrap_ = TextureWrap::Repeat;
    bool mipmaps_ = false;
    // The pixels are the CPU side of what the device shows: releasing them changes no picture.
    mutable std::vector<std::uint8_t> pixels_;
    mutable bool pixelsReleased_ = false;
    std::uint64_t version_ = 1;
    GpuSlot gpu_;
};

}  // namespace engine
