/*
 * Copies materials and keeps their keywords as a list of ids without duplicates, in the order they
 * were enabled.
 */
#include "engine/render/material.h"

#include <algorithm>

namespace engine {

Material::Material(std::shared_ptr<Shader> shader, std::string name) : name_(std::move(name)), shader_(std::move(shader)) {}

std::shared_ptr<Material> Material::clone(std::string name) const {
    // The shader stays shared with the original; an unnamed copy of "stone" becomes "stone
    // (copy)".
    auto copy = std::make_shared<Material>(shader_, name.empty() ? name_ + " (copy)" : std::move(name));
    copy->values_ = values_;
    copy->keywords_ = keywords_;
    copy->modes_ = modes_;
    copy->queue_ = queue_;
    return copy;
}

void Material::setShader(std::shared_ptr<Shader> shader) { shader_ = std::move(shader); }

void Material::enableKeyword(std::string_view keyword) {
    ShaderValueId id = shaderValueId(keyword);
    if (std::find(keywords_.begin(), keywords_.end(), id) == keywords_.end()) keywords_.push_back(id);
}

// Does nothing when the keyword is not enabled.
void Material::disableKeyword(std::string_view keyword) { std::erase(keywords_, shaderValueId(keyword)); }

}  // namespace engine
