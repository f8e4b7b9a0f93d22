#pragma once
// Whole-number 3-vectors as authored fields ([x, y, z]), for the grid's tilt ranges.
#include <glm/vec3.hpp>

#include "engine/core/fields.h"

namespace engine {

template <>
struct FieldCodec<glm::ivec3> {
    static void read(const Json& json, glm::ivec3& value, LoadContext& context) {
        if (!json.is_array() || json.size() != 3) context.fail("expected an array of 3 whole numbers");
        for (glm::length_t i = 0; i < 3; ++i) {
            LoadContext::Scope scope(context, static_cast<std::size_t>(i));
            FieldCodec<int>::read(json[static_cast<std::size_t>(i)], value[i], context);
        }
    }
    static Json write(const glm::ivec3& value, const AssetStore*) { return Json::array({value.x, value.y, value.z}); }
    static void remap(glm::ivec3&, const RemapTable&) {}
};

}  // namespace engine
