#pragma once
// Content: the folders that data files are read from, searched in order.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::json;

class Content {
public:
    // Deepest nesting of arrays and objects a content file may have (ours stay below 30).
    static constexpr int kMaxJsonDepth = 256;

    Content() = default;
    explicit Content(std::vector<std::filesystem::path> roots) : roots_(std::move(roots)) {}
    // Splits a list of folders separated by ':' (empty entries are skipped).
    static Content fromSearchPath(std::string_view searchPath);

    const std::vector<std::filesystem::path>& roots() const { return roots_; }

    // The first existing file at `relative` under the roots. Names that leave the content folders
    // (absolute paths, "..") are never found.
    std::optional<std::filesystem::path> find(std::string_view relative) const;
    bool exists(std::string_view relative) const { return find(relative).has_value(); }
    // Parses a JSON file; a missing file, a syntax error, a number out of range or nesting past
    // kMaxJsonDepth throws ContentError naming it.
    Json readJson(std::string_view relative) const;
    // Reads a whole file as bytes; throws ContentError when it is missing.
    std::string readText(std::string_view relative) const;

private:
    std::vector<std::filesystem::path> roots_;
};

}  // namespace engine
