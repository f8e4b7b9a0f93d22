#pragma once
// SettingsFile: one JSON object of settings read from content/settings/, with typed reads that
// name the file and the JSON path of a bad value (ContentError).
#include <string>
#include <string_view>

#include "engine/core/content.h"

namespace engine {

class SettingsFile {
public:
    // Reads "settings/<name>.json"; a missing file or one that is not an object throws ContentError.
    static SettingsFile read(const Content& content, std::string_view name);
    // The object at `key` as settings of its own (ContentError when absent or not an object).
    SettingsFile section(std::string_view key) const;
    // The keys of this object, in file order.
    std::vector<std::string> keys() const;

    // A required text that is not empty.
    std::string text(std::string_view key) const;
    // A text, or `fallback` when the key is absent.
    std::string text(std::string_view key, std::string_view fallback) const;
    // A number within [min, max], or `fallback` when the key is absent.
    double number(std::string_view key, double min, double max, double fallback) const;

    const std::string& file() const { return file_; }
    const std::string& path() const { return path_; }

private:
    SettingsFile(Json json, std::string file, std::string path)
        : json_(std::move(json)), file_(std::move(file)), path_(std::move(path)) {}
    [[noreturn]] void fail(std::string_view key, const std::string& message) const;

    Json json_;
    std::string file_;
    std::string path_;  // JSON path of this object in the file ("" at the top)
};

}  // namespace engine
