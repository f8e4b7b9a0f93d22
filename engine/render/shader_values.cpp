/*
 * Turns names into small integer ids through one process-wide table, and keeps values under those
 * ids in a flat list that is scanned from the front. The table has a mutex; the value lists have
 * none. The typed readers at the end accept the pointer that find returns, null included.
 */
#include "engine/render/shader_values.h"

#include <mutex>
#include <unordered_map>

namespace engine {

namespace {

struct NameTable {
    std::mutex mutex;
    std::unordered_map<std::string, ShaderValueId> ids;
    // Each string has its own allocation, so a reference handed out by shaderValueName stays valid
    // when the vector grows.
    std::vector<std::unique_ptr<std::string>> names;
};

NameTable& nameTable() {
    static NameTable table;
    return table;
}

}  // namespace

ShaderValueId shaderValueId(std::string_view name) {
    NameTable& table = nameTable();
    std::lock_guard lock(table.mutex);
    auto found = table.ids.find(std::string(name));
    if (found != table.ids.end()) return found->second;
    // The id is the index the name is about to take in names: the first name gets 0, the next 1.
    auto id = static_cast<ShaderValueId>(table.names.size());
    table.names.push_back(std::make_unique<std::string>(name));
    table.ids.emplace(std::string(name), id);
    return id;
}

const std::string& shaderValueName(ShaderValueId id) {
    NameTable& table = nameTable();
    std::lock_guard lock(table.mutex);
    static const std::string unknown = "?";
    return id < table.names.size() ? *table.names[id] : unknown;
}

void ShaderValues::set(ShaderValueId id, ShaderValue value) {
    // Rises even when the new value equals the old one.
    ++version_;
    for (Entry& entry : entries_) {
        if (entry.id == id) {
            entry.value = std::move(value);
            return;
        }
    }
    entries_.push_back({id, std::move(value)});
}

// The pointer leads into entries_, so a later set, remove or clear can leave it dangling.
const ShaderValue* ShaderValues::find(ShaderValueId id) const {
    for (const Entry& entry : entries_) {
        if (entry.id == id) return &entry.value;
    }
    return nullptr;
}

void ShaderValues::remove(ShaderValueId id) {
    std::erase_if(entries_, [id](const Entry& entry) { return entry.id == id; });
    ++version_;
}

void ShaderValues::clear() {
    entries_.clear();
    ++version_;
}

float shaderFloat(const ShaderValue* value, float fallback) {
    if (!value) return fallback;
    if (const float* f = std::get_if<float>(value)) return *f;
    if (const glm::vec4* v = std::get_if<glm::vec4>(value)) return v->x;
    return fallback;
}

glm::vec4 shaderVector(const ShaderValue* value, const glm::vec4& fallback) {
    if (!value) return fallback;
    if (const glm::vec4* v = std::get_if<glm::vec4>(value)) return *v;
    // A float 2 reads as (2, 0, 0, 0), the counterpart of shaderFloat taking x.
    if (const float* f = std::get_if<float>(value)) return glm::vec4(*f, 0.0f, 0.0f, 0.0f);
    return fallback;
}

std::shared_ptr<Texture> shaderTexture(const ShaderValue* value) {
    if (!value) return nullptr;
    if (const auto* t = std::get_if<std::shared_ptr<Texture>>(value)) return *t;
    return nullptr;
}

}  // namespace engine
