/*
 * Reads and writes whole files through C streams and reports failures as a return value with an
 * optional message, rather than by exception from the file calls. Reading goes through
 * openForReading, so a folder is refused in the same words either way.
 */
#include "engine/core/file_system.h"

#include <cerrno>
#include <cstring>
#include <memory>

namespace engine {
namespace {

std::string failure(const char* doing, const std::filesystem::path& file, int code) {
    return std::string(doing) + " " + file.string() + ": " + std::strerror(code);
}

// Lets unique_ptr close the stream on every way out of read.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

bool FileSystem::isFile(const std::filesystem::path& file) {
    std::error_code error;
    // The error_code overload does not throw; a file that cannot be examined counts as not there.
    return std::filesystem::is_regular_file(file, error);
}

std::optional<std::string> FileSystem::read(const std::filesystem::path& file, std::string* error) {
    std::unique_ptr<std::FILE, FileCloser> in(openForReading(file, error));
    if (!in) return std::nullopt;
    std::string bytes;
    char buffer[1 << 14];
    while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, in.get())) bytes.append(buffer, got);
    // fread returns 0 both at the end and on an error; only ferror tells a short file from a
    // failed one.
    if (std::ferror(in.get())) {
        if (error) *error = failure("cannot read", file, errno);
        return std::nullopt;
    }
    return bytes;
}

bool FileSystem::write(const std::filesystem::path& file, std::string_view bytes, std::string* error) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) {
        if (error) *error = failure("cannot write", file, errno);
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size() && std::fflush(out) == 0;
    // Saved at once, since fclose may change errno. The stream is closed even after a failed
    // write.
    const int writeErrno = errno;
    const bool closed = std::fclose(out) == 0;
    if (written && closed) return true;
    if (error) *error = failure("cannot write", file, written ? errno : writeErrno);
    std::error_code ignored;
    // Only a regular file is removed, so a device given as the target stays.
    if (isFile(file)) std::filesystem::remove(file, ignored);
    return false;
}

std::FILE* FileSystem::openForReading(const std::filesystem::path& file, std::string* error) {
    // A folder opens as a stream on some systems and then fails every read: say so at once.
    std::error_code code;
    if (std::filesystem::is_directory(file, code)) {
        if (error) *error = "cannot read " + file.string() + ": it is a folder";
        return nullptr;
    }
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (!in && error) *error = failure("cannot read", file, errno);
    return in;
}

}  // namespace engine
