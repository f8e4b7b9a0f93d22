#pragma once
// Shaders: one GLSL file per shader in content/shaders holding both stages (VERTEX / FRAGMENT
// sections), compiled per set of keywords. Lines the loader understands:
//   #include "lib/lighting.glsl"          text of another shader file
//   #pragma keywords HIGH_RES FOG_OFF     keywords this shader has variants for
//   #pragma instanced vec4 _Color         a value given per instance (vertex stage reads it
//   #pragma instanced float _T            under its own name; block -> material -> global)
//   #pragma default _Color 1 1 1 1        value used when nothing else sets it (1 or 4 numbers)
//   #pragma tint _Color                   a vec4 the shader only multiplies into the vertex
//                                         colour: merged geometry may carry it in its vertices
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/gpu_resource.h"
#include "engine/render/shader_values.h"

namespace engine {

enum class ShaderStage { Vertex, Fragment };
// Desktop GL 3.3 core or OpenGL ES 3.0: only the first lines of each stage differ.
enum class ShaderDialect { Gl33, Es30 };

// Where the vertex attributes live; meshes, instance data and shaders all agree on these.
namespace attribute {
constexpr int kPosition = 0, kNormal = 1, kUv = 2, kColor = 3, kModel = 4 /* 4..7 */, kFirstInstanced = 8;
constexpr int kMaxInstanced = 8;
}  // namespace attribute

class Shader {
public:
    struct InstancedValue {
        ShaderValueId id;
        int components;  // 1 (float) or 4 (vec4)
    };

    // Builds a shader from its (include-expanded) text; `error` receives problems with the pragmas.
    static std::shared_ptr<Shader> fromSource(std::string name, std::string_view text, std::string* error = nullptr);

    const std::string& name() const { return name_; }
    const std::vector<ShaderValueId>& keywords() const { return keywords_; }
    const std::vector<InstancedValue>& instancedValues() const { return instanced_; }
    const ShaderValues& defaults() const { return defaults_; }
    // The value declared by '#pragma tint', if any.
    const std::optional<ShaderValueId>& tint() const { return tint_; }
    // Floats per instance: the model matrix and the instanced values.
    int instanceFloats() const;

    // The variant for the enabled keywords: a bit per keyword of this shader.
    std::uint64_t variantFor(const std::vector<ShaderValueId>& globalKeywords, const std::vector<ShaderValueId>& ownKeywords) const;
    // The complete text of one stage of one variant, ready for the compiler.
    std::string stageSource(ShaderStage stage, std::uint64_t variant, ShaderDialect dialect) const;
    // Names of the keywords in a variant (for messages).
    std::string variantName(std::uint64_t variant) const;

    // Device copy of each compiled variant.
    const GpuSlot& variantSlot(std::uint64_t variant) const { return variants_[variant]; }

private:
    std::string name_;
    std::string body_;
    std::vector<ShaderValueId> keywords_;
    std::vector<InstancedValue> instanced_;
    std::optional<ShaderValueId> tint_;
    ShaderValues defaults_;
    mutable std::unordered_map<std::uint64_t, GpuSlot> variants_;
};

// Finds a content file by its path under the content folders (first folder that has it wins).
using ContentFinder = std::function<std::optional<std::filesystem::path>(std::string_view relativePath)>;
// A finder over a list of folders.
ContentFinder contentFinderFor(std::vector<std::filesystem::path> folders);
// The folders of a colon-separated list such as TUMBLEWAY_CONTENT_DIRS.
std::vector<std::filesystem::path> splitContentDirs(std::string_view list);

// Loads shaders by name ("course/lit" -> shaders/course/lit.glsl) once and keeps them.
class ShaderLibrary {
public:
    explicit ShaderLibrary(ContentFinder finder);

    // The shader, or nullptr with `error` naming the file and the problem.
    std::shared_ptr<Shader> load(std::string_view name, std::string* error = nullptr);
    // A shader made in code under `name` (built-in blit and 2D shaders, tests).
    void add(std::shared_ptr<Shader> shader);

private:
    std::optional<std::string> readExpanded(std::string_view file, int depth, std::string* error);
    ContentFinder finder_;
    std::unordered_map<std::string, std::shared_ptr<Shader>> shaders_;
};

}  // namespace engine
