/*
 * Computes one 64-bit hash over project.json and the files in the play folders. It first gathers
 * relative names from all roots, then resolves each through Content::find, so a file hidden by an
 * earlier root does not count. Names and bytes are chained into the running hash in sorted order.
 */
#include "engine/core/content_hash.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "engine/core/byte_codec.h"
#include "engine/core/content.h"

namespace engine {

namespace {

constexpr const char* kPlayFolders[] = {"scenes", "templates", "settings", "physics", "meshes"};

std::uint64_t hashText(const std::string& text, std::uint64_t hash) {
    return fnv1a64(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), hash);
}

}  // namespace

std::uint64_t playContentHash(const Content& content) {
    // Sorted relative names, so that the walk's order and the folder a file sits in do not matter.
    std::set<std::string> names{"project.json"};
    for (const auto& root : content.roots())
        for (const char* folder : kPlayFolders) {
            std::error_code error;
            const auto top = root / folder;
            if (!std::filesystem::is_directory(top, error)) continue;
            // generic_string() writes '/' on every platform, so the names hash and sort alike. A
            // name found under several roots enters the set once.
            for (auto it = std::filesystem::recursive_directory_iterator(top, error);
                 !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
                if (it->is_regular_file(error)) names.insert(it->path().lexically_relative(root).generic_string());
        }
    std::uint64_t hash = fnv1a64({});
    for (const std::string& name : names) {
        const auto file = content.find(name);
        if (!file) continue;
        std::ifstream in(*file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // The name, the size and their terminators mark where each file starts and ends; without
        // them, bytes moved from the end of one file to the next could leave the hash unchanged.
        hash = hashText(name + '\0' + std::to_string(bytes.size()) + '\0', hash);
        hash = hashText(bytes, hash);
    }
    return hash;
}

}  // namespace engine
