#pragma once
// Render assets by name from the content folders: materials (materials/<name>.json), textures
// (textures/<name>.png or a built-in), meshes (a built-in shape or meshes/<name>.json) and
// shaders (shaders/<name>.glsl). Missing or broken ones throw ContentError naming the file and
// the JSON path.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/content_error.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace engine {

// How a material file finds the shader and textures it names (a cache, or the engine's store).
struct MaterialSources {
    std::function<std::shared_ptr<Shader>(const std::string&)> shader;
    std::function<std::shared_ptr<Texture>(const std::string&)> texture;
};

// A material from the JSON text of a material file; `file` names it in errors.
std::shared_ptr<Material> parseMaterial(std::string_view json, const std::string& file, std::string name, const MaterialSources& sources);
std::shared_ptr<Material> loadMaterialFile(std::string_view name, const ContentFinder& finder, const MaterialSources& sources);
std::shared_ptr<Shader> loadShaderFile(std::string_view name, const ContentFinder& finder);
std::shared_ptr<Texture> loadTextureFile(std::string_view name, const ContentFinder& finder);
std::shared_ptr<Mesh> loadMeshFile(std::string_view name, const ContentFinder& finder);

// The same, each loaded once and shared (engine-less use: the render context, tests, benchmarks).
class RenderAssets {
public:
    explicit RenderAssets(ContentFinder finder);

    const ContentFinder& finder() const { return finder_; }
    std::shared_ptr<Shader> shader(std::string_view name);
    std::shared_ptr<Material> material(std::string_view name);
    std::shared_ptr<Texture> texture(std::string_view name);
    std::shared_ptr<Mesh> mesh(std::string_view name);
    MaterialSources sources();

private:
    ContentFinder finder_;
    std::unordered_map<std::string, std::shared_ptr<Shader>> shaders_;
    std::unordered_map<std::string, std::shared_ptr<Material>> materials_;
    std::unordered_map<std::string, std::shared_ptr<Texture>> textures_;
    std::unordered_map<std::string, std::shared_ptr<Mesh>> meshes_;
};

}  // namespace engine
