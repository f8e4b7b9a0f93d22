#pragma once
// Global shader values and keywords: the last place a shader value is looked up, after the
// renderer's property block and the material.
#include <memory>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/render/shader_values.h"

namespace engine {

class ShaderGlobals {
public:
    void setFloat(std::string_view name, float value) { values_.set(name, value); }
    void setVector(std::string_view name, const glm::vec4& value) { values_.set(name, value); }
    void setColor(std::string_view name, const glm::vec4& rgba) { values_.set(name, rgba); }
    void setTexture(std::string_view name, std::shared_ptr<Texture> texture) { values_.set(name, std::move(texture)); }
    float getFloat(std::string_view name, float fallback = 0.0f) const { return shaderFloat(values_.find(name), fallback); }
    glm::vec4 getVector(std::string_view name, const glm::vec4& fallback = glm::vec4(0.0f)) const {
        return shaderVector(values_.find(name), fallback);
    }
    std::shared_ptr<Texture> getTexture(std::string_view name) const { return shaderTexture(values_.find(name)); }

    void enableKeyword(std::string_view keyword);
    void disableKeyword(std::string_view keyword);
    bool isKeywordEnabled(std::string_view keyword) const;
    const std::vector<ShaderValueId>& keywords() const { return keywords_; }

    ShaderValues& values() { return values_; }
    const ShaderValues& values() const { return values_; }

private:
    ShaderValues values_;
    std::vector<ShaderValueId> keywords_;
};

}  // namespace engine
