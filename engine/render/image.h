#pragma once
// An RGBA8 picture in memory, rows from the top; what screenshots and read-backs give.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace engine {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

    bool empty() const { return width <= 0 || height <= 0; }
    // Colour of a pixel, 0..1 per channel; (0, 0) is the top left.
    glm::vec4 pixel(int x, int y) const;
    // Writes a PNG; returns false with `error` set when the file cannot be written. Its folder
    // must exist: a mistyped path is reported, not made.
    bool writePng(const std::filesystem::path& file, std::string* error = nullptr) const;
};

// Reads a PNG (or any format stb_image knows) as RGBA8; empty image and `error` on failure.
Image readImageFile(const std::filesystem::path& file, std::string* error = nullptr);

}  // namespace engine
