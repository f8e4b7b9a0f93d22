#pragma once
// Global shader values and keywords: the last place a shader value is looked up, after the
// renderer's property block and the material.
#include <memory>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/render/shader_values.h"

namespace engine {

class ShaderGlobals : public ShaderValueSet {
public:
    void enableKeyword(std::string_view keyword);
    void disableKeyword(std::string_view keyword);
    bool isKeywordEnabled(std::string_view keyword) const;
    const std::vector<ShaderValueId>& keywords() const { return keywords_; }

    using ShaderValueSet::values;
    ShaderValues& values() { return values_; }

private:
    std::vector<ShaderValueId> keywords_;
};

}  // namespace engine
