/*
 * Draws through OpenGL, making GL programs, meshes and textures on first use and keeping them in
 * the GPU slot of the object they came from. A device id and an uploaded version on each tell
 * later draws whether to reuse, refresh or remake it. A draw picks the program, sets uniforms and
 * textures, applies the blend and depth modes, binds the mesh and its instance data, and issues
 * one instanced call. Much of the state records what GL was last told, to skip repeated calls, so
 * other code using the same context must be followed by forgetState(). Target and view are set
 * before drawing.
 */
#include "engine/render/gl_device.h"

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>  // WebGL 2: the browser gives the functions, no loader is needed
#else
#include <epoxy/gl.h>
#endif

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <unordered_set>

#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include "engine/core/allocation_counter.h"
#include "engine/platform/window.h"

namespace engine {

namespace {

// Shared with every resource the device made, so a resource outliving the device frees nothing.
struct GlToken {
    // Cleared by ~GlDevice. From then on canFree() refuses even if another context is current,
    // where the same numbers could name other objects.
    bool alive = true;
};

// GL objects can only be freed while their context is still current; a window closed before
// the engine leaves nothing to free them in.
bool canFree(const std::shared_ptr<GlToken>& token) { return token && token->alive && Window::hasCurrentGlContext(); }

// Uses no material value and no texture, so it can stand in for a broken shader whatever the
// material holds.
const char* kErrorShader = R"(
#ifdef VERTEX
void main() { gl_Position = u_viewProj * (modelMatrix() * vec4(a_position, 1.0)); }
#endif
#ifdef FRAGMENT
void main() { o_color = vec4(1.0, 0.0, 1.0, 1.0); }
#endif
)";

// Per-instance values stream through one buffer, renewed when full. A frame of the course takes
// a few hundred kilobytes; each renewal costs a whole new store in a software driver's memory.
constexpr GLsizeiptr kInstanceStreamBytes = 2 * 1024 * 1024;

}  // namespace

// One linked shader variant. A failed build is kept too, with id 0 and `failed` set, so that it is
// not compiled again at every draw.
struct GlProgram : GpuResource {
    struct Uniform {
        ShaderValueId id;
        GLenum type;
        GLint location;
        // Texture unit of a sampler, fixed at link time; -1 for other types.
        int unit;
    };
    GLuint id = 0;
    bool failed = false;
    std::vector<Uniform> uniforms;
    // Locations of the values the device fills in itself from the view and target; -1 when the
    // shader does not use one.
    GLint view = -1, projection = -1, viewProjection = -1, inverseViewProjection = -1, cameraPosition = -1, screenSize = -1;
    // Starts at 0 while the device's serial starts at 1, so a new program gets the view at its
    // first draw.
    std::uint64_t viewSerial = 0;
    std::shared_ptr<GlToken> token;
    ~GlProgram() override {
        if (id && canFree(token)) glDeleteProgram(id);
    }
};

// The vertex array object remembers the attribute layout and the index buffer, so binding it is
// enough to draw an unchanged mesh again.
struct GlMesh : GpuResource {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    int instanceAttributes = 0;  // instanced attributes enabled on this VAO
    std::shared_ptr<GlToken> token;
    ~GlMesh() override {
        if (!canFree(token)) return;
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ibo);
    }
};

// `framebuffer` and `depth` stay 0 for ordinary textures; `depth` is made only for render targets
// that ask for depth bits.
struct GlTexture : GpuResource {
    GLuint texture = 0, framebuffer = 0, depth = 0;
    int width = 0, height = 0;
    bool hasImage = false;  // the pixels have been uploaded
    std::shared_ptr<GlToken> token;
    ~GlTexture() override {
        if (!canFree(token)) return;
        if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
        if (depth) glDeleteRenderbuffers(1, &depth);
        if (texture) glDeleteTextures(1, &texture);
    }
};

struct GlDevice::State {
    // Compared with the id on a resource: a different one means another device made it, so its GL
    // names mean nothing here.
    std::uint64_t deviceId = newDeviceId();
    std::shared_ptr<GlToken> token = std::make_shared<GlToken>();
    ShaderDialect dialect;
    std::shared_ptr<Shader> errorShader;
    std::shared_ptr<Texture> white;
    GLuint instanceBuffer = 0;
    // Next free byte of the instance buffer. Bytes before it may still be read by the GPU and are
    // not rewritten in the same store.
    GLsizeiptr instanceOffset = 0;
    ViewParams view;
    // Raised by setView() and forgetState(). A program whose own serial differs is sent the view
    // uniforms again.
    std::uint64_t viewSerial = 1;
    GLuint currentProgram = 0;
    // Not owned: the target has to stay alive while draws go to it, as its size is read at draw
    // time.
    RenderTexture* target = nullptr;
    int targetHeight = 0;
    // Empty means the GL state is unknown, and the next applyModes() sets all of it.
    std::optional<RenderModes> modes;
    // What the uniforms of the current program were last set from.
    struct UniformSource {
        const GlProgram* program = nullptr;
        const ShaderValues* block = nullptr;
        const ShaderValues* material = nullptr;
        std::uint64_t blockVersion = 0, materialVersion = 0, globalsVersion = 0;
    } uniformSource;
    std::unordered_set<std::string> reported;  // compile failures already told
    std::unordered_set<std::uint64_t> programStates;  // see DeviceStats::programStates
    bool releasePixels = false;
    // Triangles to collect before a part is handed to the driver; 0 turns this off.
    long long handOverTriangles = 0;
    long long trianglesSinceHandOver = 0;
    // The last hand-overs, oldest first: each is done once the driver has drawn that part.
    std::array<GLsync, GlDevice::kHandOversInFlight> handOvers{};
};

// Needs a current GL context, as the calls below act on it at once.
GlDevice::GlDevice(ShaderDialect dialect) : state_(std::make_unique<State>()) {
    state_->dialect = dialect;
    state_->errorShader = Shader::fromSource("error", kErrorShader);
    state_->white = Texture::solid(255, 255, 255, 255, "white");
    glGenBuffers(1, &state_->instanceBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, state_->instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, kInstanceStreamBytes, nullptr, GL_STREAM_DRAW);
    // Rows are packed without padding. With GL's default alignment of 4, a one-channel row 5
    // pixels wide would be read as 8 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glEnable(GL_DEPTH_TEST);
    // Meshes wind their outward faces by the right-hand rule; with the left-handed view they
    // appear clockwise on screen.
    glFrontFace(GL_CW);
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // Hardware drivers keep the threshold at 0, so draw() does not hand over parts of a frame for
    // them.
    if (renderer && isSoftwareRenderer(renderer)) state_->handOverTriangles = kSoftwareHandOverTriangles;
}

bool GlDevice::isSoftwareRenderer(std::string_view renderer) {
    // Searched for anywhere in the string, as drivers put version details around the name.
    for (std::string_view name : {"llvmpipe", "softpipe", "SwiftShader"})
        if (renderer.find(name) != std::string_view::npos) return true;
    return false;
}

// A negative count becomes 0, which turns handing over off.
void GlDevice::setHandOverTriangles(long long triangles) {
    state_->handOverTriangles = std::max(0LL, triangles);
    state_->trianglesSinceHandOver = 0;
}

GlDevice::~GlDevice() {
    // Resources still held by meshes and textures elsewhere must not touch a dead context.
    state_->white.reset();
    // These go while the token is still alive, so that their GL objects can be freed here. Once
    // the flag is cleared canFree() would refuse.
    state_->errorShader.reset();
    if (canFree(state_->token)) {
        glDeleteBuffers(1, &state_->instanceBuffer);
        for (GLsync sync : state_->handOvers)
            if (sync) glDeleteSync(sync);
    }
    // Resources held elsewhere share this token, so their destructors see the change and leave GL
    // alone.
    state_->token->alive = false;
}

std::string GlDevice::description() const {
    auto text = [](GLenum name) {
        const GLubyte* s = glGetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return text(GL_VERSION) + " / " + text(GL_RENDERER);
}

namespace {

// Returns 0 on failure, with the driver's message added to `log`. On success the caller has to
// delete the shader.
GLuint compileStage(GLenum kind, const std::string& source, std::string& log) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    {
        const allocations::NotCounted driverWork;  // the driver's compiler is not our code
        glCompileShader(shader);
    }
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The length GL reports includes the closing zero and may be 0, hence at least one byte;
        // c_str() below then drops the zero.
        std::string info(static_cast<std::size_t>(std::max(length, 1)), '\0');
        glGetShaderInfoLog(shader, length, nullptr, info.data());
        log += (kind == GL_VERTEX_SHADER ? "vertex stage: " : "fragment stage: ") + std::string(info.c_str());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Hands back an object even on failure, so callers test `failed` and not the pointer. A successful
// link leaves the new program current, which callers must undo in their record of the current
// program.
std::unique_ptr<GlProgram> linkProgram(const Shader& shader, std::uint64_t variant, ShaderDialect dialect, std::string& log) {
    auto program = std::make_unique<GlProgram>();
    GLuint vs = compileStage(GL_VERTEX_SHADER, shader.stageSource(ShaderStage::Vertex, variant, dialect), log);
    GLuint fs = compileStage(GL_FRAGMENT_SHADER, shader.stageSource(ShaderStage::Fragment, variant, dialect), log);
    // Both stages have been compiled by now, so the log tells the errors of both and not just of
    // the first.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        program->failed = true;
        return program;
    }
    program->id = glCreateProgram();
    glAttachShader(program->id, vs);
    glAttachShader(program->id, fs);
    {
        const allocations::NotCounted driverWork;
        glLinkProgram(program->id);
    }
    // GL only marks an attached shader for deletion; it goes when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program->id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char info[2048] = {};
        glGetProgramInfoLog(program->id, sizeof info, nullptr, info);
        log += std::string("link: ") + info;
        glDeleteProgram(program->id);
        program->id = 0;
        program->failed = true;
        return program;
    }
    GLint count = 0;
    glGetProgramiv(program->id, GL_ACTIVE_UNIFORMS, &count);
    // glUniform1i below writes to the current program, so this one must be in use before the
    // samplers get their units.
    glUseProgram(program->id);
    int unit = 0;
    for (GLint i = 0; i < count; ++i) {
        char name[256];
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program->id, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type, name);
        GLint location = glGetUniformLocation(program->id, name);
        // Active uniforms without a location, such as members of uniform blocks, cannot be set one
        // by one.
        if (location < 0) continue;
        std::string n(name);
        // GL reports an array by its first element; "_Points[0]" is looked up as "_Points".
        if (n.size() > 3 && n.ends_with("[0]")) n.resize(n.size() - 3);
        if (n == "u_view") program->view = location;
        else if (n == "u_proj") program->projection = location;
        else if (n == "u_viewProj") program->viewProjection = location;
        else if (n == "u_invViewProj") program->inverseViewProjection = location;
        else if (n == "u_cameraPos") program->cameraPosition = location;
        else if (n == "u_screenSize") program->screenSize = location;
        else {
            // Remaining uniforms are looked up by name id at draw time. Samplers take units in the
            // order GL lists them, with other types skipped: sampler, float, sampler gives units 0
            // and 1. The number stays in the program, so setUniforms() only has to bind textures.
            GlProgram::Uniform u{shaderValueId(n), type, location, -1};
            if (type == GL_SAMPLER_2D) {
                u.unit = unit++;
                glUniform1i(location, u.unit);
            }
            program->uniforms.push_back(u);
        }
    }
    return program;
}

}  // namespace

// Finds the variant in the shader's slot or builds it there. The slot owns the result, so the
// pointer holds until the slot is refilled.
GlProgram* GlDevice::program(const Shader& shader, std::uint64_t variant) {
    const GpuSlot& slot = shader.variantSlot(variant);
    auto* existing = static_cast<GlProgram*>(slot.get());
    if (!existing || existing->deviceId != state_->deviceId) {
        std::string log;
        std::unique_ptr<GlProgram> made = linkProgram(shader, variant, state_->dialect, log);
        made->deviceId = state_->deviceId;
        made->token = state_->token;
        if (made->failed) {
            std::string key = shader.name() + "|" + std::to_string(variant);
            // The insertion succeeds once per shader name and variant, so a rebuilt failure is not
            // printed again.
            if (state_->reported.insert(key).second) {
                std::fprintf(stderr, "shader '%s' (%s) does not compile, drawn in magenta: %s\n", shader.name().c_str(),
                             shader.variantName(variant).c_str(), log.c_str());
            }
        }
        // Taken before the move: the object stays at its address and only its owner changes.
        existing = made.get();
        slot.reset(std::move(made));
        // Linking may have changed the current program. Setting both GL and the record to 0 makes
        // the next draw call glUseProgram again.
        state_->currentProgram = 0;
        glUseProgram(0);
    }
    return existing;
}

// Builds a variant ahead of its first draw and tells the caller about a failure instead of
// printing it. A later draw finds the failed entry in the slot and falls back to magenta without a
// message.
bool GlDevice::prepare(const Shader& shader, std::uint64_t variant, std::string* error) {
    const GpuSlot& slot = shader.variantSlot(variant);
    auto* existing = static_cast<GlProgram*>(slot.get());
    if (existing && existing->deviceId == state_->deviceId) {
        // The compile log was not kept with the program, so a repeated call can only give this
        // short message.
        if (existing->failed && error) *error = shader.name() + ": does not compile";
        return !existing->failed;
    }
    std::string log;
    std::unique_ptr<GlProgram> made = linkProgram(shader, variant, state_->dialect, log);
    made->deviceId = state_->deviceId;
    made->token = state_->token;
    bool ok = !made->failed;
    if (!ok && error) *error = shader.name() + " (" + shader.variantName(variant) + "): " + log;
    slot.reset(std::move(made));
    state_->currentProgram = 0;
    glUseProgram(0);
    return ok;
}

// Returns with the mesh's vertex array bound on both paths. bindInstances() depends on that, since
// it sets attributes on whichever array is bound.
GlMesh* GlDevice::mesh(const Mesh& source) {
    auto* m = static_cast<GlMesh*>(source.gpu().get());
    if (!m || m->deviceId != state_->deviceId) {
        auto made = std::make_unique<GlMesh>();
        made->deviceId = state_->deviceId;
        made->token = state_->token;
        glGenVertexArrays(1, &made->vao);
        glGenBuffers(1, &made->vbo);
        glGenBuffers(1, &made->ibo);
        glBindVertexArray(made->vao);
        glBindBuffer(GL_ARRAY_BUFFER, made->vbo);
        // The index buffer binding is recorded in the bound vertex array, so the array has to be
        // bound first. Each attribute pointer likewise remembers the vertex buffer bound when it
        // was set.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, made->ibo);
        const auto stride = static_cast<GLsizei>(sizeof(Vertex));
        glEnableVertexAttribArray(attribute::kPosition);
        glVertexAttribPointer(attribute::kPosition, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(attribute::kNormal);
        glVertexAttribPointer(attribute::kNormal, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(attribute::kUv);
        glVertexAttribPointer(attribute::kUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
        glEnableVertexAttribArray(attribute::kColor);
        glVertexAttribPointer(attribute::kColor, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
        m = made.get();
        source.gpu().reset(std::move(made));
    } else {
        glBindVertexArray(m->vao);
    }
    // An unchanged version means the buffers are current, and the draw costs no upload.
    if (m->uploadedVersion != source.version()) {
        const auto vbytes = static_cast<GLsizeiptr>(source.vertices().size() * sizeof(Vertex));
        const auto ibytes = static_cast<GLsizeiptr>(source.indices().size() * sizeof(std::uint32_t));
        GLenum usage = source.dynamic() ? GL_STREAM_DRAW : GL_STATIC_DRAW;
        glBindBuffer(GL_ARRAY_BUFFER, m->vbo);
        // Fresh storage every upload: a dynamic mesh rewritten while the GPU still reads the
        // previous contents must not wait for it.
        glBufferData(GL_ARRAY_BUFFER, vbytes, source.vertices().data(), usage);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m->ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, ibytes, source.indices().data(), usage);
        // draw() clamps its index range to this count, which describes the buffer as uploaded.
        m->indexCount = static_cast<GLsizei>(source.indices().size());
        m->uploadedVersion = source.version();
        ++stats_.meshUploads;
        if (!source.dynamic()) ++stats_.staticMeshUploads;
        if (state_->releasePixels && source.verticesReleasable()) source.releaseVertices();
    }
    return m;
}

// Gives the GL texture with its image and settings up to date. An upload leaves it bound on unit
// 0, while the early return binds nothing, so callers bind it themselves.
GlTexture* GlDevice::texture(const Texture& source) {
    auto* t = static_cast<GlTexture*>(source.gpu().get());
    if (!t || t->deviceId != state_->deviceId) {
        auto made = std::make_unique<GlTexture>();
        made->deviceId = state_->deviceId;
        made->token = state_->token;
        glGenTextures(1, &made->texture);
        t = made.get();
        source.gpu().reset(std::move(made));
    }
    if (t->uploadedVersion == source.version()) return t;
    t->uploadedVersion = source.version();
    ++stats_.textureUploads;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, t->texture);
    t->width = source.width();
    t->height = source.height();
    const bool linear = source.filter() == TextureFilter::Linear;
    // Render targets get no mip chain. The minifying filter must then not ask for one, or GL
    // treats the texture as incomplete.
    const bool mips = source.mipmaps() && !source.isRenderTarget();
    if (source.isRenderTarget()) {
        // Allocates storage without contents; a new version of the target loses the old picture.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        const auto& target = static_cast<const RenderTexture&>(source);
        GLint previous = 0;
        // This can run while another target is being drawn to, for instance from setUniforms(), so
        // the framebuffer binding is saved here and put back below.
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        // A target that changed its size keeps its framebuffer and renderbuffer names; only the
        // storage behind them is new.
        if (!t->framebuffer) glGenFramebuffers(1, &t->framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, t->framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t->texture, 0);
        if (target.depthBits() > 0) {
            if (!t->depth) glGenRenderbuffers(1, &t->depth);
            glBindRenderbuffer(GL_RENDERBUFFER, t->depth);
            // 16 bits or fewer give a 16-bit depth buffer; 24, for example, gives a 24-bit one.
            glRenderbufferStorage(GL_RENDERBUFFER, target.depthBits() > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16,
                                  t->width, t->height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t->depth);
        }
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            std::fprintf(stderr, "render texture '%s' (%dx%d) is not usable on this device\n", source.name().c_str(), t->width,
                         t->height);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    } else if (source.pixelsReleased() && t->hasImage) {
        // Only a setting changed since the upload: the image stays as it is.
        if (mips) glGenerateMipmap(GL_TEXTURE_2D);
    } else {
        // Our pictures are stored top row first; GL wants the bottom row first.
        const int bytesPerPixel = source.format() == TextureFormat::R8 ? 1 : 4;
        const std::size_t row = static_cast<std::size_t>(t->width) * bytesPerPixel;
        std::vector<std::uint8_t> flipped(source.pixels().size());
        for (int y = 0; y < t->height && (y + 1) * row <= source.pixels().size(); ++y) {
            std::memcpy(&flipped[(t->height - 1 - y) * row], &source.pixels()[y * row], row);
        }
        if (source.format() == TextureFormat::R8) {
            // One-channel textures are coverage: white with that alpha.
#ifdef __EMSCRIPTEN__
            // WebGL 2 has no texture swizzle: the white is stored.
            std::vector<std::uint8_t> coverage(flipped.size() * 4, 255);
            for (std::size_t i = 0; i < flipped.size(); ++i) coverage[i * 4 + 3] = flipped[i];
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, coverage.data());
#else
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, t->width, t->height, 0, GL_RED, GL_UNSIGNED_BYTE, flipped.data());
            // Samples read red, green and blue as 1 and alpha from the stored channel: a coverage
            // of 128 comes out as (1, 1, 1, 0.5). The four swizzle names are consecutive, which
            // the loop below uses.
            const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
            for (int i = 0; i < 4; ++i) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R + i, swizzle[i]);
#endif
        } else {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
        }
        if (mips) {
            const allocations::NotCounted driverWork;  // a software driver may compile a blit for it
            glGenerateMipmap(GL_TEXTURE_2D);
        }
        // Lets the branch above keep the image when only a setting changes after the pixels were
        // released.
        t->hasImage = true;
        if (state_->releasePixels) source.releasePixels();
    }
    // Read from the nearest mip level only: blending two levels doubles the cost of every read on
    // a software rasteriser, and on our soft noise and flat pictures the step between levels
    // does not show.
    const GLint minify = mips ? (linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST) : (linear ? GL_LINEAR : GL_NEAREST);
    // Filters and wrapping belong to the texture object, so they are set here on a version change
    // and not at each draw.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minify);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    const GLint wrap = source.wrap() == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return t;
}

void GlDevice::releasePixelsAfterUpload(bool on) { state_->releasePixels = on; }

// Drops what is remembered about GL, for use after other code has changed the context. The next
// draw then sets program, modes and uniforms in full, and the raised serial makes each program
// take the view again.
void GlDevice::forgetState() {
    state_->currentProgram = 0;
    state_->modes.reset();
    state_->uniformSource = {};
    ++state_->viewSerial;
}

void GlDevice::setTarget(RenderTexture& target) {
    ++stats_.targetChanges;
    if (target.isScreen()) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    } else {
        // Fetched before the bind, as this may still have to create or resize the framebuffer.
        GlTexture* t = texture(target);
        glBindFramebuffer(GL_FRAMEBUFFER, t->framebuffer);
    }
    state_->target = &target;
    // Viewport and scissor rectangles come with y down and are turned over with this height, so
    // set the target before them.
    state_->targetHeight = target.height();
    glViewport(0, 0, target.width(), target.height());
    // An old clip rectangle was turned over with the previous target's height and would cut the
    // wrong area here.
    glDisable(GL_SCISSOR_TEST);
    target.takeDiscarded();
}

void GlDevice::setViewport(const PixelRect& rect) {
    // GL counts y from the bottom edge: on a target 720 high, y 10 with height 100 becomes 720 -
    // 10 - 100 = 610.
    glViewport(rect.x, state_->targetHeight - rect.y - rect.height, rect.width, rect.height);
}

void GlDevice::setScissor(const std::optional<PixelRect>& rect) {
    if (!rect) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    // GL rejects a negative size and would keep the old rectangle. Clamped to 0, an empty clip
    // hides everything.
    glScissor(rect->x, state_->targetHeight - rect->y - rect->height, std::max(rect->width, 0), std::max(rect->height, 0));
}

// A null colour keeps the picture. GL applies the scissor to clears too, so an active clip limits
// the cleared area.
void GlDevice::clear(const glm::vec4* colour, bool depth) {
    GLbitfield bits = 0;
    if (colour) {
        glClearColor(colour->r, colour->g, colour->b, colour->a);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (depth) {
        // glClear skips depth while depth writes are masked, as they may be after a transparent
        // draw. The remembered modes must follow, or applyModes() would believe writes are still
        // off and leave them on.
        glDepthMask(GL_TRUE);
        if (state_->modes) state_->modes->depthWrite = true;
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    if (bits) glClear(bits);
}

// Only stores the view; each program receives it in setUniforms() when next drawn with.
void GlDevice::setView(const ViewParams& view) {
    state_->view = view;
    ++state_->viewSerial;
}

// Sends GL only the modes that differ from the remembered ones, or all of them when nothing is
// remembered.
void GlDevice::applyModes(const RenderModes& modes) {
    std::optional<RenderModes>& current = state_->modes;
    if (!current || current->blend != modes.blend) {
        switch (modes.blend) {
            case BlendMode::Opaque: glDisable(GL_BLEND); break;
            case BlendMode::Alpha:
                glEnable(GL_BLEND);
                // Alpha has its own factors so that coverage adds up in the target: 0.5 drawn over
                // 0.5 gives 0.5 + 0.5 * 0.5 = 0.75. With the colour factors it would be 0.5.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                break;
            case BlendMode::Additive:
                glEnable(GL_BLEND);
                // The factors for alpha are zero and one, so light is added while the target's
                // alpha stays as it was.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
                break;
            case BlendMode::Premultiplied:
                glEnable(GL_BLEND);
                // The colour already contains its alpha, so it is added unscaled and alpha only
                // dims what lies behind.
                glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                break;
            case BlendMode::Multiply:
                glEnable(GL_BLEND);
                // Result colour is source times target: 0.5 on 0.8 gives 0.4. The target's alpha
                // is kept.
                glBlendFuncSeparate(GL_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE);
                break;
        }
    }
    if (!current || current->cull != modes.cull) {
        if (modes.cull == CullMode::Off) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(modes.cull == CullMode::Back ? GL_BACK : GL_FRONT);
        }
    }
    if (!current || current->depthTest != modes.depthTest) {
        // No depth test is done with GL_ALWAYS and not by disabling the test, because GL also
        // stops writing depth when the test is disabled.
        glDepthFunc(modes.depthTest == DepthTest::Less ? GL_LESS : modes.depthTest == DepthTest::LessEqual ? GL_LEQUAL : GL_ALWAYS);
    }
    if (!current || current->depthWrite != modes.depthWrite) glDepthMask(modes.depthWrite ? GL_TRUE : GL_FALSE);
    current = modes;
}

// The program must already be in use, as glUniform calls act on the current one. Plain values are
// sent again only when their source changed; textures are bound at each draw.
void GlDevice::setUniforms(GlProgram& program, const ValueLookup& values) {
    State::UniformSource& last = state_->uniformSource;
    const std::uint64_t blockVersion = values.block ? values.block->version() : 0;
    const std::uint64_t materialVersion = values.material ? values.material->version() : 0;
    const std::uint64_t globalsVersion = values.globals ? values.globals->version() : 0;
    // Pointers alone are not enough: the same material may hold new values, which its version
    // shows.
    const bool same = last.program == &program && last.block == values.block && last.material == values.material &&
                      last.blockVersion == blockVersion && last.materialVersion == materialVersion &&
                      last.globalsVersion == globalsVersion;
    if (!same) {
        for (const GlProgram::Uniform& u : program.uniforms) {
            // A value that is not set anywhere is sent as 0, so nothing from an earlier material
            // stays in the program.
            const ShaderValue* v = values.find(u.id);
            switch (u.type) {
                case GL_FLOAT: glUniform1f(u.location, shaderFloat(v, 0.0f)); break;
                case GL_FLOAT_VEC2: {
                    glm::vec4 x = shaderVector(v, glm::vec4(0.0f));
                    glUniform2f(u.location, x.x, x.y);
                    break;
                }
                case GL_FLOAT_VEC3: {
                    glm::vec4 x = shaderVector(v, glm::vec4(0.0f));
                    glUniform3f(u.location, x.x, x.y, x.z);
                    break;
                }
                case GL_FLOAT_VEC4: glUniform4fv(u.location, 1, glm::value_ptr(shaderVector(v, glm::vec4(0.0f)))); break;
                case GL_INT: glUniform1i(u.location, static_cast<GLint>(shaderFloat(v, 0.0f))); break;
                default: break;
            }
        }
        last = {&program, values.block, values.material, blockVersion, materialVersion, globalsVersion};
    }
    // Textures are bound every draw: another program may have used the units since. Uploads
    // come first, as an upload binds on unit 0.
    GLuint bound[16];
    for (const GlProgram::Uniform& u : program.uniforms) {
        // 16 is the number of units GL 3.3 and ES 3.0 guarantee to a fragment shader, and the size
        // of `bound`.
        if (u.type != GL_SAMPLER_2D || u.unit >= 16) continue;
        std::shared_ptr<Texture> t = shaderTexture(values.find(u.id));
        // An unset texture reads as white, which leaves a colour multiplied by it unchanged.
        bound[u.unit] = texture(t ? *t : *state_->white)->texture;
    }
    for (const GlProgram::Uniform& u : program.uniforms) {
        if (u.type != GL_SAMPLER_2D || u.unit >= 16) continue;
        glActiveTexture(GL_TEXTURE0 + u.unit);
        glBindTexture(GL_TEXTURE_2D, bound[u.unit]);
    }
    // Uniforms stay with their program, so each one tracks for itself which view it last received.
    if (program.viewSerial != state_->viewSerial) {
        const ViewParams& view = state_->view;
        if (program.view >= 0) glUniformMatrix4fv(program.view, 1, GL_FALSE, glm::value_ptr(view.view));
        if (program.projection >= 0) glUniformMatrix4fv(program.projection, 1, GL_FALSE, glm::value_ptr(view.projection));
        if (program.viewProjection >= 0 || program.inverseViewProjection >= 0) {
            const glm::mat4 vp = view.projection * view.view;
            if (program.viewProjection >= 0) glUniformMatrix4fv(program.viewProjection, 1, GL_FALSE, glm::value_ptr(vp));
            // Once per view here, not once per vertex in a shader (the sky's rays).
            if (program.inverseViewProjection >= 0) glUniformMatrix4fv(program.inverseViewProjection, 1, GL_FALSE, glm::value_ptr(glm::inverse(vp)));
        }
        if (program.cameraPosition >= 0) glUniform4f(program.cameraPosition, view.cameraPosition.x, view.cameraPosition.y, view.cameraPosition.z, 1.0f);
        program.viewSerial = state_->viewSerial;
    }
    // Sent at every draw, since changing the target does not raise the view serial. A 1280 by 720
    // target gives (1280, 720, 1/1280, 1/720).
    if (program.screenSize >= 0 && state_->target) {
        float w = static_cast<float>(state_->target->width()), h = static_cast<float>(state_->target->height());
        glUniform4f(program.screenSize, w, h, 1.0f / w, 1.0f / h);
    }
}

// Expects the vertex array of `m` to be bound. One instance is sixteen floats of model matrix,
// column by column, then the shader's instanced values in their listed order; the caller's data
// must be laid out the same way.
void GlDevice::bindInstances(GlMesh& m, const Shader& shader, const float* data, int count) {
    const int attributes = 4 + static_cast<int>(shader.instancedValues().size());
    if (!data) {
        // With its array disabled, an attribute takes the constant set by glVertexAttrib, the same
        // for all vertices.
        for (int i = 0; i < m.instanceAttributes; ++i) glDisableVertexAttribArray(attribute::kModel + i);
        m.instanceAttributes = 0;
        // One object at the origin: the model matrix is the identity.
        for (int c = 0; c < 4; ++c) glVertexAttrib4f(attribute::kModel + c, c == 0, c == 1, c == 2, c == 3);
        return;
    }
    const int floats = shader.instanceFloats();
    const GLsizeiptr bytes = static_cast<GLsizeiptr>(floats) * count * static_cast<GLsizeiptr>(sizeof(float));
    glBindBuffer(GL_ARRAY_BUFFER, state_->instanceBuffer);
    if (bytes > kInstanceStreamBytes) {
        glBufferData(GL_ARRAY_BUFFER, bytes, data, GL_STREAM_DRAW);  // a very large batch gets its own storage
        // Marks the stream as full, because the buffer no longer has its usual size. The next
        // batch that fits then allocates a standard store again before writing.
        state_->instanceOffset = kInstanceStreamBytes;
    } else {
        if (state_->instanceOffset + bytes > kInstanceStreamBytes) {
            glBufferData(GL_ARRAY_BUFFER, kInstanceStreamBytes, nullptr, GL_STREAM_DRAW);  // orphan: no wait on the GPU
            state_->instanceOffset = 0;
        }
        glBufferSubData(GL_ARRAY_BUFFER, state_->instanceOffset, bytes, data);
    }
    const GLsizeiptr base = bytes > kInstanceStreamBytes ? 0 : state_->instanceOffset;
    // The next batch starts on a multiple of 256: 320 bytes move the offset by (320 + 255) & ~255
    // = 512.
    if (bytes <= kInstanceStreamBytes) state_->instanceOffset += (bytes + 255) & ~GLsizeiptr{255};
    const auto stride = static_cast<GLsizei>(floats * sizeof(float));
    GLsizeiptr offset = base;
    for (int c = 0; c < 4; ++c) {
        glEnableVertexAttribArray(attribute::kModel + c);
        glVertexAttribPointer(attribute::kModel + c, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
        // A divisor of 1 steps the attribute once per instance; the default of 0 would step it per
        // vertex.
        glVertexAttribDivisor(attribute::kModel + c, 1);
        offset += 4 * sizeof(float);
    }
    // The disabling loops count on from kModel, so these locations have to follow directly after
    // the four matrix columns.
    int location = attribute::kFirstInstanced;
    for (const Shader::InstancedValue& value : shader.instancedValues()) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, value.components, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
        glVertexAttribDivisor(location, 1);
        offset += value.components * static_cast<GLsizeiptr>(sizeof(float));
        ++location;
    }
    // The mesh may last have been drawn with a shader taking more values: going from 6 attributes
    // to 5 disables number 5, which would otherwise keep reading from an old place in the buffer.
    for (int i = attributes; i < m.instanceAttributes; ++i) glDisableVertexAttribArray(attribute::kModel + i);
    m.instanceAttributes = attributes;
}

void GlDevice::countProgramState(unsigned program, const RenderModes& modes) {
    const RenderTexture* target = state_->target;
    // 0 is no target, 1 the screen, and render textures are 2 plus their depth bits, so 16 bits
    // give 18 and 24 bits give 26.
    const std::uint64_t targetKind = !target ? 0 : target->isScreen() ? 1 : 2 + static_cast<std::uint64_t>(target->depthBits());
    // Each part has its own bits: depth write at 0, depth test from 1, cull from 4, blend from 8,
    // target kind from 16 and program from 24. A new mode must fit its gap, or different states
    // would share a key.
    const std::uint64_t key = (static_cast<std::uint64_t>(program) << 24) | (targetKind << 16) |
                              (static_cast<std::uint64_t>(modes.blend) << 8) | (static_cast<std::uint64_t>(modes.cull) << 4) |
                              (static_cast<std::uint64_t>(modes.depthTest) << 1) | (modes.depthWrite ? 1u : 0u);
    state_->programStates.insert(key);
}

int GlDevice::programStates() const { return static_cast<int>(state_->programStates.size()); }

// The order matters: the program is put in use before its uniforms are set, and the mesh is bound
// just before the instance attributes that are recorded on it.
void GlDevice::draw(const DrawCall& call) {
    if (!call.mesh || call.mesh->indices().empty() || call.instanceCount <= 0) return;
    const Shader* shader = call.shader ? call.shader : state_->errorShader.get();
    // The variant number belongs to the caller's shader, so the error shader is taken with variant
    // 0.
    GlProgram* p = program(*shader, call.shader ? call.variant : 0);
    if (p->failed) {
        shader = state_->errorShader.get();
        p = program(*shader, 0);
        // Without even the error shader there is nothing to draw with, so the call is dropped and
        // not counted.
        if (p->failed) return;
    }
    if (state_->currentProgram != p->id) {
        glUseProgram(p->id);
        state_->currentProgram = p->id;
    }
    setUniforms(*p, call.values);
    // Modes given with the call win over the material's, and defaults apply when there is neither.
    const RenderModes modes = call.modes ? *call.modes : call.material ? call.material->modes() : RenderModes{};
    applyModes(modes);
    countProgramState(p->id, modes);
    GlMesh* m = mesh(*call.mesh);
    bindInstances(*m, *shader, call.instanceData, call.instanceCount);
    const std::uint32_t first = std::min<std::uint32_t>(call.firstIndex, static_cast<std::uint32_t>(m->indexCount));
    // A count of 0 means the rest of the mesh. Of 36 indices, first 30 with count 12 is cut to 6,
    // and a first of 40 becomes 36 with nothing left to draw.
    const std::uint32_t count = call.indexCount ? std::min<std::uint32_t>(call.indexCount, m->indexCount - first) : m->indexCount - first;
    {
        // A software driver compiles a program for each new combination of state at its first
        // draw: the driver's allocations, not ours.
        const allocations::NotCounted driverWork;
        // GL takes the start as a byte offset into the index buffer: index 30 is byte 120.
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                                reinterpret_cast<void*>(static_cast<std::uintptr_t>(first) * sizeof(std::uint32_t)),
                                call.instanceCount);
    }
    const long long triangles = static_cast<long long>(count / 3) * call.instanceCount;
    ++stats_.drawCalls;
    stats_.instances += call.instanceCount;
    stats_.triangles += triangles;
    state_->trianglesSinceHandOver += triangles;
    if (state_->handOverTriangles > 0 && state_->trianglesSinceHandOver >= state_->handOverTriangles) handOver();
}

// Sends the commands queued so far to the driver so that it can start on them before the frame is
// complete.
void GlDevice::handOver() {
    // While the oldest part in flight is still being drawn, the next waits and grows: each part
    // handed over holds the driver's set-up memory until it is drawn.
    const allocations::NotCounted driverWork;  // the driver's fences, not ours
    auto& inFlight = state_->handOvers;
    if (GLsync oldest = inFlight.front()) {
        // A timeout of 0 only asks and does not wait. Returning early keeps the triangle count, so
        // the next counted draw tries again. Slots are empty until enough parts have been handed
        // over.
        if (glClientWaitSync(oldest, 0, 0) == GL_TIMEOUT_EXPIRED) return;
        glDeleteSync(oldest);
    }
    // With three slots, A B C becomes B C A, and the new fence D then replaces the deleted A.
    std::rotate(inFlight.begin(), inFlight.begin() + 1, inFlight.end());
    // The fence goes in before the flush, so it is sent along with the part it marks and can be
    // signalled without another flush.
    inFlight.back() = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    state_->trianglesSinceHandOver = 0;
    ++stats_.handOvers;
}

// Waits for the GPU to finish drawing the target. The target stays set afterwards, with viewport
// and scissor reset, so a caller in the middle of a frame has to set its own again.
Image GlDevice::readPixels(RenderTexture& target) {
    setTarget(target);
    Image image;
    image.width = target.width();
    image.height = target.height();
    image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    std::vector<std::uint8_t> bottomUp(image.rgba.size());
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    for (int y = 0; y < image.height; ++y) {
        // GL returns the bottom row first: in a picture 720 high, row 0 of the image comes from
        // row 719.
        std::memcpy(&image.rgba[y * row], &bottomUp[(image.height - 1 - y) * row], row);
    }
    return image;
}

void GlDevice::finish() { glFinish(); }

void GlDevice::flush() {
    glFlush();
    // Everything queued has just been sent, so counting for the next hand-over starts afresh. No
    // fence is added here.
    state_->trianglesSinceHandOver = 0;
}

}  // namespace engine
