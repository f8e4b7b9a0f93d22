/*
 * Makes textures from images, single colours or generated noise, and handles the size of render
 * textures. The factories fill a new texture through setPixels, which replaces size, format and
 * bytes together and raises the version. Resizing a render texture raises the same version but
 * supplies no pixels.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <cmath>

#include "engine/render/render_texture.h"

namespace engine {

// Sets size and format only; pixels_ stays empty until setPixels is called.
Texture::Texture(int width, int height, TextureFormat format) : width_(width), height_(height), format_(format) {}

std::shared_ptr<Texture> Texture::fromImage(const Image& image, std::string name) {
    auto texture = std::make_shared<Texture>();
    texture->setPixels(image.width, image.height, TextureFormat::Rgba8, image.rgba);
    texture->setName(std::move(name));
    return texture;
}

std::shared_ptr<Texture> Texture::solid(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a, std::string name) {
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < 4; ++i) pixels.insert(pixels.end(), {r, g, b, a});
    auto texture = std::make_shared<Texture>();
    texture->setPixels(2, 2, TextureFormat::Rgba8, std::move(pixels));
    texture->setName(std::move(name));
    texture->setFilter(TextureFilter::Nearest);
    return texture;
}

namespace {

// Hash of a lattice point, wrapped so that the noise tiles.
float lattice(int x, int y, int cells, std::uint32_t seed) {
    // The remainder of a negative number is negative in C++, hence the second step: with 8 cells,
    // -1 becomes 7 and 8 becomes 0, so opposite edges share lattice points.
    x = ((x % cells) + cells) % cells;
    y = ((y % cells) + cells) % cells;
    // Unsigned arithmetic wraps on overflow, so the same point and seed give the same value on
    // each call.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffffu) / 65535.0f;
}

// Blends the four lattice values around the point. With u = 0.3 and 8 cells, x is 2.4, so columns
// 2 and 3 are mixed.
float valueNoise(float u, float v, int cells, std::uint32_t seed) {
    float x = u * cells, y = v * cells;
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - x0, fy = y - y0;
    // Eases the weight so that its slope is zero at lattice lines, which avoids creases between
    // cells: 0.4 becomes 0.16 * 2.2 = 0.352.
    fx = fx * fx * (3.0f - 2.0f * fx);
    fy = fy * fy * (3.0f - 2.0f * fy);
    float a = lattice(x0, y0, cells, seed), b = lattice(x0 + 1, y0, cells, seed);
    float c = lattice(x0, y0 + 1, cells, seed), d = lattice(x0 + 1, y0 + 1, cells, seed);
    return (a + (b - a) * fx) * (1.0f - fy) + (c + (d - c) * fx) * fy;
}

}  // namespace

std::shared_ptr<Texture> Texture::noise(int size, int cells, std::uint32_t seed, std::string name) {
    // Equal cell counts still give different channels, because the seed is offset by the channel
    // number.
    return noise(size, {cells, cells, cells, cells}, seed, std::move(name));
}

std::shared_ptr<Texture> Texture::noise(int size, const std::array<int, 4>& channelCells, std::uint32_t seed, std::string name) {
    size = std::max(size, 2);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Dividing by size rather than size - 1 keeps the last texel one step short of 1, so
            // the first column is not repeated when tiling: size 4 samples 0, 0.25, 0.5 and 0.75.
            float u = static_cast<float>(x) / size, v = static_cast<float>(y) / size;
            for (int c = 0; c < 4; ++c) {
                // At least 1, since lattice takes a remainder by this count.
                const int cells = std::max(channelCells[static_cast<std::size_t>(c)], 1);
                // Two octaves per channel keep it soft but not blurry.
                float n = 0.65f * valueNoise(u, v, cells, seed + c * 17u) + 0.35f * valueNoise(u, v, cells * 2, seed + c * 31u + 7u);
                pixels[(static_cast<std::size_t>(y) * size + x) * 4 + c] = static_cast<std::uint8_t>(std::clamp(n, 0.0f, 1.0f) * 255.0f);
            }
        }
    }
    auto texture = std::make_shared<Texture>();
    texture->setPixels(size, size, TextureFormat::Rgba8, std::move(pixels));
    texture->setName(std::move(name));
    texture->setMipmaps(true);
    // The noise changes so little from one texel to the next that the nearest texel looks the same
    // as a blend of four, and is far cheaper to read on a software rasteriser.
    texture->setFilter(TextureFilter::Nearest);
    return texture;
}

void Texture::setPixels(int width, int height, TextureFormat format, std::vector<std::uint8_t> pixels) {
    width_ = width;
    height_ = height;
    format_ = format;
    pixels_ = std::move(pixels);
    pixelsReleased_ = false;
    touch();
}

void Texture::releasePixels() const {
    // Assigning a fresh vector gives the memory back, where clear() would keep the capacity. The
    // version is left alone because the picture has not changed.
    pixels_ = std::vector<std::uint8_t>();
    pixelsReleased_ = true;
}

RenderTexture::RenderTexture(int width, int height, int depthBits)
    : Texture(std::max(width, 1), std::max(height, 1)), depthBits_(depthBits) {
    setWrap(TextureWrap::Clamp);
}

void RenderTexture::resize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // An unchanged size leaves the version as it is, so calling this each frame does not make
    // device copies look stale. The comparison comes after the clamp, so 0 matches a stored 1.
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    touch();
}

std::shared_ptr<RenderTexture> RenderTexture::makeScreen(int width, int height) {
    auto screen = std::make_shared<RenderTexture>(width, height, 24);
    screen->screen_ = true;
    screen->setName("screen");
    return screen;
}

}  // namespace engine
