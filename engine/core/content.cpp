#include "engine/core/content.h"

#include <fstream>
#include <sstream>

#include "engine/core/content_error.h"

namespace engine {

Content Content::fromSearchPath(std::string_view searchPath) {
    std::vector<std::filesystem::path> roots;
    std::size_t start = 0;
    while (start <= searchPath.size()) {
        std::size_t end = searchPath.find(':', start);
        if (end == std::string_view::npos) end = searchPath.size();
        if (end > start) roots.emplace_back(std::string(searchPath.substr(start, end - start)));
        start = end + 1;
    }
    return Content(std::move(roots));
}

std::optional<std::filesystem::path> Content::find(std::string_view relative) const {
    const std::filesystem::path rel{std::string(relative)};
    if (relative.empty() || rel.is_absolute() || rel.has_root_name()) return std::nullopt;
    for (const auto& part : rel)
        if (part == "..") return std::nullopt;
    for (const auto& root : roots_) {
        std::error_code error;
        auto candidate = root / rel;
        if (std::filesystem::is_regular_file(candidate, error)) return candidate;
    }
    return std::nullopt;
}

std::string Content::readText(std::string_view relative) const {
    auto file = find(relative);
    if (!file) throw ContentError(std::string(relative), "", "file not found in the content folders");
    std::ifstream in(*file, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (!in && !in.eof()) throw ContentError(file->string(), "", "cannot be read");
    return buffer.str();
}

Json Content::readJson(std::string_view relative) const {
    auto file = find(relative);
    if (!file) throw ContentError(std::string(relative), "", "file not found in the content folders");
    std::string text = readText(relative);
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& error) {
        throw ContentError(file->string(), "", std::string("invalid JSON: ") + error.what());
    }
}

}  // namespace engine
