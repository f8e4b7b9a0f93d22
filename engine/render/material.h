#pragma once
// Materials: a shader plus named values and the modes it is drawn with, shared by every
// renderer that uses it (a change shows on all of them).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/render/shader.h"
#include "engine/render/shader_values.h"

namespace engine {

enum class BlendMode { Opaque, Alpha, Additive, Premultiplied, Multiply };
enum class CullMode { Back, Front, Off };
enum class DepthTest { Less, LessEqual, Always };

// Render order: lower queues draw first; from kTransparent on, back to front.
namespace render_queue {
constexpr int kBackground = 1000, kGeometry = 2000, kAlphaTest = 2450, kTransparent = 3000, kOverlay = 4000;
}

struct RenderModes {
    BlendMode blend = BlendMode::Opaque;
    CullMode cull = CullMode::Back;
    DepthTest depthTest = DepthTest::LessEqual;
    bool depthWrite = true;
};

class Material : public ShaderValueSet {
public:
    explicit Material(std::shared_ptr<Shader> shader = nullptr, std::string name = {});
    // A copy with its own values (for a renderer that must not change the shared one).
    std::shared_ptr<Material> clone(std::string name = {}) const;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::shared_ptr<Shader>& shader() const { return shader_; }
    void setShader(std::shared_ptr<Shader> shader);

    void enableKeyword(std::string_view keyword);
    void disableKeyword(std::string_view keyword);
    const std::vector<ShaderValueId>& keywords() const { return keywords_; }

    const RenderModes& modes() const { return modes_; }
    void setModes(const RenderModes& modes) { modes_ = modes; }
    int renderQueue() const { return queue_; }
    void setRenderQueue(int queue) { queue_ = queue; }

private:
    std::string name_;
    std::shared_ptr<Shader> shader_;
    std::vector<ShaderValueId> keywords_;
    RenderModes modes_;
    int queue_ = render_queue::kGeometry;
};

}  // namespace engine
