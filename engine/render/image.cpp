#include "engine/render/image.h"

#include <stb_image.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <stb_image_write.h>

namespace engine {

glm::vec4 Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return glm::vec4(0.0f);
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

bool Image::writePng(const std::filesystem::path& file, std::string* error) const {
    if (empty()) {
        if (error) *error = "nothing to write (empty picture)";
        return false;
    }
    std::vector<unsigned char> png;
    const auto append = [](void* target, void* data, int size) {
        auto* bytes = static_cast<unsigned char*>(data);
        static_cast<std::vector<unsigned char>*>(target)->insert(static_cast<std::vector<unsigned char>*>(target)->end(),
                                                                  bytes, bytes + size);
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4)) {
        if (error) *error = "cannot encode a picture for " + file.string();
        return false;
    }
    // Written by hand so that every failure (a full disk shows only when the file is flushed
    // and closed) is reported, and no truncated file is left behind.
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) {
        if (error) *error = "cannot write " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(png.data(), 1, png.size(), out) == png.size() && std::fflush(out) == 0;
    const int writeErrno = errno;
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed) {
        if (error) *error = "cannot write " + file.string() + ": " + std::strerror(written ? errno : writeErrno);
        std::error_code ignored;
        if (std::filesystem::is_regular_file(file, ignored)) std::filesystem::remove(file, ignored);
        return false;
    }
    return true;
}

Image readImageFile(const std::filesystem::path& file, std::string* error) {
    Image image;
    int channels = 0;
    stbi_uc* data = stbi_load(file.string().c_str(), &image.width, &image.height, &channels, 4);
    if (!data) {
        if (error) *error = file.string() + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "unreadable image");
        image.width = image.height = 0;
        return image;
    }
    image.rgba.assign(data, data + static_cast<std::size_t>(image.width) * image.height * 4);
    stbi_image_free(data);
    return image;
}

}  // namespace engine
