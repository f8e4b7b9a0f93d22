#pragma once
// FileSystem: the one way the program opens its content and data files. On the desktop that is
// a folder on disk; other platforms put a packaged or preloaded file system (a browser) or an
// asset archive (a phone) behind the same calls.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class FileSystem {
public:
    // Whether `file` is there and is a file (not a folder).
    static bool isFile(const std::filesystem::path& file);
    // The whole file's bytes; nullopt with `error` ("cannot read <file>: <reason>") when it cannot be read.
    static std::optional<std::string> read(const std::filesystem::path& file, std::string* error = nullptr);
    // Writes `bytes` as the whole file. Every failure is reported (a full disk shows only when
    // the file is flushed and closed), and no partial file is left behind.
    static bool write(const std::filesystem::path& file, std::string_view bytes, std::string* error = nullptr);
    // Opens `file` for reading piece by piece (a stream decoded while it plays); the caller closes
    // it. nullptr with `error` when it cannot be opened.
    static std::FILE* openForReading(const std::filesystem::path& file, std::string* error = nullptr);
};

}  // namespace engine
