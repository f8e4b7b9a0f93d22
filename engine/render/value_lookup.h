#pragma once
// Where a shader value comes from for one draw: the renderer's property block first, then its
// material, then the global table, then the shader's default.
#include "engine/render/shader_values.h"

namespace engine {

struct ValueLookup {
    const ShaderValues* block = nullptr;
    const ShaderValues* material = nullptr;
    const ShaderValues* globals = nullptr;
    const ShaderValues* defaults = nullptr;  // the shader's own defaults, when nothing else has it

    const ShaderValue* find(ShaderValueId id) const {
        if (block) {
            if (const ShaderValue* v = block->find(id)) return v;
        }
        if (material) {
            if (const ShaderValue* v = material->find(id)) return v;
        }
        if (globals) {
            if (const ShaderValue* v = globals->find(id)) return v;
        }
        return defaults ? defaults->find(id) : nullptr;
    }
};

}  // namespace engine
