/*
 * Decodes image files into RGBA8 memory, encodes such pictures as PNG and samples single pixels.
 * Both directions pass through a memory buffer: stb only translates formats, while FileSystem
 * reads and writes the bytes and words its own errors. Failure gives false or an empty picture,
 * with text only if the caller passed a string.
 */
#include "engine/render/image.h"

#include <stb_image.h>

#include <optional>
#include <vector>

#include <stb_image_write.h>

#include "engine/core/file_system.h"

namespace engine {

glm::vec4 Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return glm::vec4(0.0f);
    // Rows are packed without padding: at width 4, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 =
    // 36. The cast keeps the product out of int range limits.
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

bool Image::writePng(const std::filesystem::path& file, std::string* error) const {
    if (empty()) {
        if (error) *error = "nothing to write (empty picture)";
        return false;
    }
    std::error_code ignored;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
    std::vector<unsigned char> png;
    // stb takes a plain function pointer, so the lambda captures nothing and gets the vector
    // through `target`.
    const auto append = [](void* target, void* data, int size) {
        auto* bytes = static_cast<unsigned char*>(data);
        static_cast<std::vector<unsigned char>*>(target)->insert(static_cast<std::vector<unsigned char>*>(target)->end(),
                                                                  bytes, bytes + size);
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4)) {
        if (error) *error = "cannot encode a picture for " + file.string();
        return false;
    }
    return FileSystem::write(file, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), error);
}

Image readImageFile(const std::filesystem::path& file, std::string* error) {
    Image image;
    int channels = 0;
    std::string readError;
    const std::optional<std::string> bytes = FileSystem::read(file, &readError);
    if (!bytes) {
        if (error) *error = readError;
        return image;
    }
    // The final 4 forces RGBA output; `channels` receives the file's own count.
    stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()), static_cast<int>(bytes->size()),
                                          &image.width, &image.height, &channels, 4);
    if (!data) {
        if (error) *error = file.string() + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "unreadable image");
        // Zero sizes make empty() true for the caller.
        image.width = image.height = 0;
        return image;
    }
    image.rgba.assign(data, data + static_cast<std::size_t>(image.width) * image.height * 4);
    stbi_image_free(data);
    return image;
}

}  // namespace engine
