#include "engine/render/shader.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "engine/core/content.h"
#include "engine/core/file_system.h"

namespace engine {

namespace {

std::vector<std::string> words(std::string_view line) {
    std::vector<std::string> out;
    std::istringstream in{std::string(line)};
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The result is a view into the caller's text and must not outlive it. Dropping '\r' lets files
// with Windows line ends parse the same way.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The locations here must equal the constants in namespace attribute. The model matrix arrives as
// four vec4 columns in locations 4 to 7, because a vertex attribute holds at most four components.
const char* kVertexPrelude = R"(layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 a_model0;
layout(location = 5) in vec4 a_model1;
layout(location = 6) in vec4 a_model2;
layout(location = 7) in vec4 a_model3;
mat4 modelMatrix() { return mat4(a_model0, a_model1, a_model2, a_model3); }
)";

const char* kCommonPrelude = R"(uniform mat4 u_view;
uniform mat4 u_proj;
uniform mat4 u_viewProj;
uniform mat4 u_invViewProj;
uniform vec4 u_cameraPos;
uniform vec4 u_screenSize;
)";

const char* kFragmentPrelude = "layout(location = 0) out vec4 o_color;\n";

}  // namespace

std::shared_ptr<Shader> Shader::fromSource(std::string name, std::string_view text, std::string* error) {
    auto shader = std::make_shared<Shader>();
    shader->name_ = std::move(name);
    std::string body;
    std::istringstream in{std::string(text)};
    for (std::string line; std::getline(in, line);) {
        std::string_view t = trimmed(line);
        if (t.starts_with("#pragma")) {
            std::vector<std::string> w = words(t);
            if (w.size() >= 2 && w[1] == "keywords") {
                // A keyword's position in this list becomes its bit in the variant mask.
                for (std::size_t i = 2; i < w.size(); ++i) shader->keywords_.push_back(shaderValueId(w[i]));
                body += "\n";  // keeps the line numbers of compiler messages right
                continue;
            }
            if (w.size() >= 2 && w[1] == "default") {
                bool ok = w.size() == 4 || w.size() == 7;
                float numbers[4] = {0, 0, 0, 0};
                for (std::size_t i = 3; ok && i < w.size(); ++i) {
                    char* end = nullptr;
                    numbers[i - 3] = std::strtof(w[i].c_str(), &end);
                    // The number must use up the whole word, so '0.5x' is refused rather than read
                    // as 0.5.
                    ok = end && *end == '\0';
                }
                if (!ok) {
                    if (error) *error = shader->name_ + ": '#pragma default' needs a name and 1 or 4 numbers";
                    return nullptr;
                }
                // One number is stored as a float and four as a vector. The kind matters, because
                // the typed reads fall back when a value is of the other kind.
                if (w.size() == 4) shader->defaults_.set(w[2], numbers[0]);
                else shader->defaults_.set(w[2], glm::vec4(numbers[0], numbers[1], numbers[2], numbers[3]));
                body += "\n";
                continue;
            }
            if (w.size() >= 2 && w[1] == "tint") {
                if (w.size() != 3) {
                    if (error) *error = shader->name_ + ": '#pragma tint' needs one name";
                    return nullptr;
                }
                shader->tint_ = shaderValueId(w[2]);
                body += "\n";
                continue;
            }
            if (w.size() >= 2 && w[1] == "instanced") {
                if (w.size() != 4 || (w[2] != "float" && w[2] != "vec4")) {
                    if (error) *error = shader->name_ + ": '#pragma instanced' needs 'float NAME' or 'vec4 NAME'";
                    return nullptr;
                }
                // Each instanced value takes one attribute location, a float as much as a vec4.
                // Eight of them fill 8 to 15, the last of the 16 locations that GL 3.3 and ES 3.0
                // guarantee.
                if (shader->instanced_.size() >= static_cast<std::size_t>(attribute::kMaxInstanced)) {
                    if (error) *error = shader->name_ + ": more than 8 instanced values";
                    return nullptr;
                }
                shader->instanced_.push_back({shaderValueId(w[3]), w[2] == "float" ? 1 : 4});
                body += "\n";
                continue;
            }
        }
        body += line;
        body += "\n";
    }
    // A variant is a 64-bit mask with one bit per keyword; a 65th would need a shift past its
    // width, which is undefined.
    if (shader->keywords_.size() > 64) {
        if (error) *error = shader->name_ + ": more than 64 keywords";
        return nullptr;
    }
    shader->body_ = std::move(body);
    return shader;
}

// Starts from the 16 floats of the model matrix; with one vec4 and one float added, an instance
// takes 16 + 4 + 1 = 21.
int Shader::instanceFloats() const {
    int floats = 16;
    for (const InstancedValue& value : instanced_) floats += value.components;
    return floats;
}

// Walks this shader's keywords rather than the enabled ones, so keywords it does not declare
// cannot cause extra variants. For a shader with HIGH_RES and FOG_OFF, enabling just FOG_OFF gives
// 1 << 1 = 2.
std::uint64_t Shader::variantFor(const std::vector<ShaderValueId>& globalKeywords, const std::vector<ShaderValueId>& ownKeywords) const {
    std::uint64_t variant = 0;
    for (std::size_t bit = 0; bit < keywords_.size(); ++bit) {
        ShaderValueId k = keywords_[bit];
        if (std::find(globalKeywords.begin(), globalKeywords.end(), k) != globalKeywords.end() ||
            std::find(ownKeywords.begin(), ownKeywords.end(), k) != ownKeywords.end()) {
            variant |= std::uint64_t{1} << bit;
        }
    }
    return variant;
}

// The #version line must come first in GLSL, and the defines must precede the body whose #if
// sections test them. ES has no default float precision in fragment shaders, hence the precision
// lines.
std::string Shader::stageSource(ShaderStage stage, std::uint64_t variant, ShaderDialect dialect) const {
    std::string s = dialect == ShaderDialect::Gl33
                        ? "#version 330 core\n"
                        : "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision mediump sampler2D;\n";
    s += stage == ShaderStage::Vertex ? "#define VERTEX 1\n" : "#define FRAGMENT 1\n";
    for (std::size_t bit = 0; bit < keywords_.size(); ++bit) {
        if (variant & (std::uint64_t{1} << bit)) s += "#define " + shaderValueName(keywords_[bit]) + " 1\n";
    }
    s += kCommonPrelude;
    if (stage == ShaderStage::Vertex) {
        s += kVertexPrelude;
        int location = attribute::kFirstInstanced;
        // Locations are given out in declaration order: the first value gets 8, the next 9.
        // Instance data must be laid out in the order of instancedValues() to match.
        for (const InstancedValue& value : instanced_) {
            s += "layout(location = " + std::to_string(location++) + ") in " + (value.components == 1 ? "float " : "vec4 ") +
                 shaderValueName(value.id) + ";\n";
        }
    } else {
        s += kFragmentPrelude;
    }
    // Restarts the count so that compiler messages refer to lines of the expanded body, not
    // counting the text put before it.
    s += "#line 1\n";
    s += body_;
    return s;
}

std::string Shader::variantName(std::uint64_t variant) const {
    std::string out;
    for (std::size_t bit = 0; bit < keywords_.size(); ++bit) {
        if (variant & (std::uint64_t{1} << bit)) out += (out.empty() ? "" : " ") + shaderValueName(keywords_[bit]);
    }
    return out.empty() ? "(no keywords)" : out;
}

// The finder owns its Content, so it stays usable after the caller's folder list is gone.
ContentFinder contentFinderFor(std::vector<std::filesystem::path> folders) {
    return [content = Content(std::move(folders))](std::string_view relative) { return content.find(relative); };
}

std::vector<std::filesystem::path> splitContentDirs(std::string_view list) { return Content::fromSearchPath(list).roots(); }

ShaderLibrary::ShaderLibrary(ContentFinder finder) : finder_(std::move(finder)) {}

// Replaces a shader already held under the same name, and load() then returns this one without
// looking for a file. A null shader is ignored.
void ShaderLibrary::add(std::shared_ptr<Shader> shader) {
    if (shader) shaders_[shader->name()] = std::move(shader);
}

// Calls itself for each #include, and a failure at any depth ends the whole load with the
// innermost message. The file asked for is depth 0, so includes may nest 8 deep; the limit also
// ends a file that includes itself.
std::optional<std::string> ShaderLibrary::readExpanded(std::string_view file, int depth, std::string* error) {
    if (depth > 8) {
        if (error) *error = "shaders/" + std::string(file) + ": includes nested too deep (a loop?)";
        return std::nullopt;
    }
    // Names come from content: keep them inside the shader folder.
    std::filesystem::path relative(file);
    // Included names pass through here too. The test is per path component: 'lib/../x.glsl' is
    // refused while 'a..b.glsl' is allowed.
    if (relative.is_absolute() || std::any_of(relative.begin(), relative.end(), [](const auto& p) { return p == ".."; })) {
        if (error) *error = "shaders/" + std::string(file) + ": a shader name must stay inside the shader folder";
        return std::nullopt;
    }
    std::optional<std::filesystem::path> path = finder_ ? finder_("shaders/" + std::string(file)) : std::nullopt;
    if (!path) {
        if (error) *error = "shaders/" + std::string(file) + ": no such shader file";
        return std::nullopt;
    }
    const std::optional<std::string> source = FileSystem::read(*path);
    if (!source) {
        if (error) *error = path->string() + ": cannot be read";
        return std::nullopt;
    }
    std::istringstream in(*source);
    std::string text, out;
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        std::string_view t = trimmed(line);
        if (t.starts_with("#include")) {
            std::size_t open = t.find('"'), close = t.rfind('"');
            // With a single quote mark both searches find the same position, so close equals open
            // and the line is refused.
            if (open == std::string_view::npos || close <= open) {
                if (error) *error = path->string() + ":" + std::to_string(lineNumber) + ": #include needs a \"file\"";
                return std::nullopt;
            }
            // The name is looked up from the shader folder, not from the folder of the including
            // file. Nothing remembers earlier includes, so a file named twice is inserted twice.
            std::optional<std::string> included = readExpanded(t.substr(open + 1, close - open - 1), depth + 1, error);
            if (!included) return std::nullopt;
            out += *included;
            continue;
        }
        out += line;
        out += "\n";
    }
    return out;
}

// Only successes are kept: a failed name is read again at the next call, while a loaded one no
// longer looks at its file.
std::shared_ptr<Shader> ShaderLibrary::load(std::string_view name, std::string* error) {
    auto found = shaders_.find(std::string(name));
    if (found != shaders_.end()) return found->second;
    std::optional<std::string> text = readExpanded(std::string(name) + ".glsl", 0, error);
    if (!text) return nullptr;
    std::shared_ptr<Shader> shader = Shader::fromSource(std::string(name), *text, error);
    if (shader) shaders_[std::string(name)] = shader;
    return shader;
}

}  // namespace engine
