/*
 * Finds content files under an ordered list of root folders and reads them as bytes or JSON. Both
 * readers go through find(), so the limits on names and the order of the roots hold for each of
 * them. Faults are thrown as ContentError, naming the relative name while no file is found and the
 * resolved path after that. readJson also follows the parser's events to know where in the
 * document it is.
 */
#include "engine/core/content.h"

#include <string>
#include <vector>

#include "engine/core/content_error.h"
#include "engine/core/file_system.h"

namespace engine {

Content Content::fromSearchPath(std::string_view searchPath) {
    std::vector<std::filesystem::path> roots;
    std::size_t start = 0;
    // Example: "a::b" gives "a" from 0 to 1, an empty entry at 2 that is skipped, then "b" from 3
    // to 4; start becomes 5, past the size of 4, and the loop ends.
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
    // Joining a root with an absolute path would discard the root, and an empty name would give
    // the root folder itself.
    if (relative.empty() || rel.is_absolute() || rel.has_root_name()) return std::nullopt;
    // Refuses the part wherever it stands, so "a/../b" is not found although it would stay inside
    // the root.
    for (const auto& part : rel)
        if (part == "..") return std::nullopt;
    for (const auto& root : roots_) {
        auto candidate = root / rel;
        if (FileSystem::isFile(candidate)) return candidate;
    }
    return std::nullopt;
}

std::string Content::readText(std::string_view relative) const {
    auto file = find(relative);
    if (!file) throw ContentError(std::string(relative), "", "file not found in the content folders");
    std::optional<std::string> bytes = FileSystem::read(*file);
    if (!bytes) throw ContentError(file->string(), "", "cannot be read");
    return std::move(*bytes);
}

Json Content::readJson(std::string_view relative) const {
    auto file = find(relative);
    if (!file) throw ContentError(std::string(relative), "", "file not found in the content folders");
    std::string text = readText(relative);
    // Every reader of content walks it by recursion; nesting past this bound is an authoring
    // fault, not a reason to run out of stack. The parse keeps the path so far to name the place.
    struct Level {
        bool array;
        std::size_t index = 0;
        std::string key;
    };
    std::vector<Level> levels;
    std::string deepPath;
    // Joins the open levels into a path. In {"objects":[1,{"x":[]}]} the array under x starts at
    // "/objects/1/x": the value 1 has already moved the index from 0 to 1.
    const auto pathHere = [&levels] {
        std::string path;
        for (const Level& level : levels) path += "/" + (level.array ? std::to_string(level.index) : level.key);
        return path;
    };
    const auto elementDone = [&levels] {
        if (!levels.empty() && levels.back().array) ++levels.back().index;
    };
    const Json::parser_callback_t track = [&](int depth, Json::parse_event_t event, Json& parsed) {
        // After the first place that is too deep, the rest is discarded and the levels are no
        // longer tracked.
        if (!deepPath.empty()) return false;
        switch (event) {
            case Json::parse_event_t::object_start:
            case Json::parse_event_t::array_start:
                // The outermost container arrives with depth 0, so depths 0 to 255 are accepted,
                // which makes 256 levels.
                if (depth >= kMaxJsonDepth) {
                    deepPath = pathHere();
                    // deepPath is also the flag for the fault, so it must not stay empty.
                    if (deepPath.empty()) deepPath = "/";
                    return false;
                }
                levels.push_back({event == Json::parse_event_t::array_start, 0, {}});
                break;
            case Json::parse_event_t::key:
                if (!levels.empty()) levels.back().key = parsed.get<std::string>();
                break;
            case Json::parse_event_t::object_end:
            case Json::parse_event_t::array_end:
                if (!levels.empty()) levels.pop_back();
                // Comes after the pop, so that it advances the array around the closed container
                // and not the container itself.
                elementDone();
                break;
            case Json::parse_event_t::value:
                elementDone();
                break;
        }
        return true;
    };
    Json json;
    try {
        json = Json::parse(text, track);
    } catch (const Json::exception& error) {
        // Also the library's range errors: a number such as 1e400 that no double holds.
        throw ContentError(file->string(), "", std::string("invalid JSON: ") + error.what());
    }
    // The callback can only discard values, so the fault is thrown once parsing is over; a syntax
    // error later in the text is reported instead.
    if (!deepPath.empty())
        throw ContentError(file->string(), deepPath, "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    return json;
}

}  // namespace engine
