#include "game/effects/shader_manager.h"

namespace game {

void ShaderManager::apply() {
    for (const std::shared_ptr<engine::Material>& material : materials) {
        if (!material) continue;
        const std::shared_ptr<engine::Shader> before = material->shader();
        for (const ShaderOverrider& rule : overrideShaders) {
            const std::shared_ptr<engine::Shader>& now = material->shader();
            if (rule.overrideShader && now && now->name().starts_with(rule.startName)) material->setShader(rule.overrideShader);
        }
        if (material->shader() != before) originals_.emplace_back(material, before);
    }
}

void ShaderManager::onDestroy() {
    // Newest first, so a material listed twice ends with the shader it had at the start.
    for (auto it = originals_.rbegin(); it != originals_.rend(); ++it) it->first->setShader(it->second);
    originals_.clear();
}

}  // namespace game
