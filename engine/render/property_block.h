#pragma once
// Per-renderer shader values that override the shared material without copying it.
#include <memory>
#include <string_view>

#include <glm/vec4.hpp>

#include "engine/render/shader_values.h"

namespace engine {

class PropertyBlock {
public:
    void setFloat(std::string_view name, float value) { values_.set(name, value); }
    void setVector(std::string_view name, const glm::vec4& value) { values_.set(name, value); }
    void setColor(std::string_view name, const glm::vec4& rgba) { values_.set(name, rgba); }
    void setTexture(std::string_view name, std::shared_ptr<Texture> texture) { values_.set(name, std::move(texture)); }
    float getFloat(std::string_view name, float fallback = 0.0f) const { return shaderFloat(values_.find(name), fallback); }
    glm::vec4 getVector(std::string_view name, const glm::vec4& fallback = glm::vec4(0.0f)) const {
        return shaderVector(values_.find(name), fallback);
    }
    bool has(std::string_view name) const { return values_.find(name) != nullptr; }
    bool empty() const { return values_.empty(); }
    void clear() { values_.clear(); }

    const ShaderValues& values() const { return values_; }

private:
    ShaderValues values_;
};

}  // namespace engine
