#pragma once
// Named shader values (floats, vectors, colours, textures) as kept by materials, property blocks
// and the global table. Names are interned once so that per-frame lookups compare integers.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <glm/vec4.hpp>

namespace engine {

class Texture;

// Interned name of a shader value ("_Color" -> small integer), stable for the process.
using ShaderValueId = std::uint32_t;
ShaderValueId shaderValueId(std::string_view name);
// The name behind an id (for messages and dumps).
const std::string& shaderValueName(ShaderValueId id);

// One value: a float, a 4-vector (colours are vectors too) or a texture.
using ShaderValue = std::variant<float, glm::vec4, std::shared_ptr<Texture>>;

// A small ordered set of named values; lookups are a short linear scan over ids.
class ShaderValues {
public:
    void set(ShaderValueId id, ShaderValue value);
    void set(std::string_view name, ShaderValue value) { set(shaderValueId(name), std::move(value)); }
    const ShaderValue* find(ShaderValueId id) const;
    const ShaderValue* find(std::string_view name) const { return find(shaderValueId(name)); }
    bool has(ShaderValueId id) const { return find(id) != nullptr; }
    void remove(ShaderValueId id);
    void clear();
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }
    // Rises on every change, so that caches built from the values can tell they are stale.
    std::uint64_t version() const { return version_; }

    struct Entry {
        ShaderValueId id;
        ShaderValue value;
    };
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
    std::uint64_t version_ = 0;
};

// Typed reads with a fallback when the value is absent or of another kind.
float shaderFloat(const ShaderValue* value, float fallback);
glm::vec4 shaderVector(const ShaderValue* value, const glm::vec4& fallback);
std::shared_ptr<Texture> shaderTexture(const ShaderValue* value);

// Named values with their setters and getters: what materials, property blocks and the global
// values have in common.
class ShaderValueSet {
public:
    void setFloat(std::string_view name, float value) { values_.set(name, value); }
    void setVector(std::string_view name, const glm::vec4& value) { values_.set(name, value); }
    void setColor(std::string_view name, const glm::vec4& rgba) { values_.set(name, rgba); }
    void setTexture(std::string_view name, std::shared_ptr<Texture> texture) { values_.set(name, std::move(texture)); }
    float getFloat(std::string_view name, float fallback = 0.0f) const { return shaderFloat(values_.find(name), fallback); }
    glm::vec4 getVector(std::string_view name, const glm::vec4& fallback = glm::vec4(0.0f)) const {
        return shaderVector(values_.find(name), fallback);
    }
    glm::vec4 getColor(std::string_view name, const glm::vec4& fallback = glm::vec4(1.0f)) const {
        return shaderVector(values_.find(name), fallback);
    }
    std::shared_ptr<Texture> getTexture(std::string_view name) const { return shaderTexture(values_.find(name)); }
    bool has(std::string_view name) const { return values_.find(name) != nullptr; }
    const ShaderValues& values() const { return values_; }

protected:
    ShaderValues values_;
};

}  // namespace engine
