#pragma once
// Per-renderer shader values that override the shared material without copying it.
#include <memory>
#include <string_view>

#include <glm/vec4.hpp>

#include "engine/render/shader_values.h"

namespace engine {

class PropertyBlock : public ShaderValueSet {
public:
    bool empty() const { return values_.empty(); }
    void clear() { values_.clear(); }
};

}  // namespace engine
