#pragma once
// ShaderManager: swaps the shaders of a list of materials once, before the first frame, by the
// prefix of the shader's name, following ShaderOverrider rules in order. The materials are
// shared by every scene, so the scene's end puts the original shaders back.
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"

namespace game {

// One rule: a shader whose name begins with startName is replaced by overrideShader.
struct ShaderOverrider {
    std::string startName;
    std::shared_ptr<engine::Shader> overrideShader;

    static constexpr auto fields() {
        return std::tuple{engine::field("startName", &ShaderOverrider::startName),
                          engine::field("overrideShader", &ShaderOverrider::overrideShader)};
    }
};

class ShaderManager : public engine::Behaviour {
public:
    std::vector<std::shared_ptr<engine::Material>> materials;
    std::vector<ShaderOverrider> overrideShaders;

    static constexpr auto fields() {
        return std::tuple{engine::field("materials", &ShaderManager::materials),
                          engine::field("overrideShaders", &ShaderManager::overrideShaders)};
    }

    // Applies the rules to every material; each rule sees the name the previous one left.
    void apply();

    void onStart() override { apply(); }
    void onDestroy() override;

private:
    std::vector<std::pair<std::shared_ptr<engine::Material>, std::shared_ptr<engine::Shader>>> originals_;
};

}  // namespace game
