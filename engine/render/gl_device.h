#pragma once
// The OpenGL 3.3 core device (libepoxy). Needs a current GL context (engine/platform/window.h)
// for its whole life; resources it uploaded are freed with their owners while it lives.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>

#include "engine/render/render_device.h"

namespace engine {

struct GlProgram;
struct GlMesh;
struct GlTexture;

class GlDevice : public RenderDevice {
public:
    // `dialect` picks the first lines of every shader (desktop or ES).
    explicit GlDevice(ShaderDialect dialect = ShaderDialect::Gl33);
    ~GlDevice() override;

    bool isNull() const override { return false; }
    void setTarget(RenderTexture& target) override;
    void setViewport(const PixelRect& rect) override;
    void setScissor(const std::optional<PixelRect>& rect) override;
    void clear(const glm::vec4* colour, bool depth) override;
    void setView(const ViewParams& view) override;
    void draw(const DrawCall& call) override;
    Image readPixels(RenderTexture& target) override;
    void finish() override;
    void flush() override;

    // Compiles a variant now; false with the compiler's message when it does not compile.
    bool prepare(const Shader& shader, std::uint64_t variant, std::string* error = nullptr);
    // Another user of the same GL context has changed its state (a benchmark's bare GL loop):
    // the next draw sets program, modes and values afresh.
    void forgetState();
    // Textures let their pixels go once uploaded, and releasable meshes their vertices. Only for
    // a device that is the one to draw them in the process (the game's window): another device
    // could not upload them again.
    void releasePixelsAfterUpload(bool on);
    // Hands the draws made so far to the driver (glFlush) each time this many triangles have
    // been drawn since the last hand-over, while fewer than kHandOversInFlight parts wait to be
    // drawn; 0 never does. A software rasteriser only starts on what it was handed, so handing
    // over in parts lets its threads shade while the rest of the frame is still set up. Set at
    // construction: kSoftwareHandOverTriangles when the context is a software rasteriser, else 0
    // (a tiling GPU would pay for a flush mid-frame).
    void setHandOverTriangles(long long triangles);
    static constexpr long long kSoftwareHandOverTriangles = 3000;
    // Parts handed over and not yet drawn, at most.
    static constexpr std::size_t kHandOversInFlight = 2;
    // True when GL_RENDERER names a software rasteriser (llvmpipe, softpipe, SwiftShader).
    static bool isSoftwareRenderer(std::string_view renderer);
    // "GL version / renderer" of the context, for logs.
    std::string description() const override;
    int programStates() const override;

private:
    GlProgram* program(const Shader& shader, std::uint64_t variant);
    GlMesh* mesh(const Mesh& mesh);
    GlTexture* texture(const Texture& texture);
    void applyModes(const RenderModes& modes);
    void countProgramState(unsigned program, const RenderModes& modes);
    void handOver();
    void setUniforms(GlProgram& program, const ValueLookup& values);
    void bindInstances(GlMesh& mesh, const Shader& shader, const float* data, int count);

    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace engine
