/*
 * Draws a set of pieces and a sky with plain GL calls, as a floor to measure the engine's renderer
 * against. A MinimalProgram links one shader variant and writes its constant uniforms when built,
 * so that later it only has to be bound with its textures. MinimalLoop gathers the pieces into one
 * group per mesh, 24 floats per piece, and each frame uploads and draws the groups one by one,
 * then the sky. Both need a current GL context from their construction on, and the loop refers to
 * its two programs, so they must outlive it.
 */
#include "bench/render/minimal_loop.h"

#include <cstddef>
#include <map>
#include <string>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/mesh_shapes.h"
#include "engine/render/texture.h"

namespace bench {
namespace {

GLuint compile(GLenum kind, const std::string& text) {
    GLuint shader = glCreateShader(kind);
    const char* source = text.c_str();
    // GL copies the text during this call, so the string may go away afterwards. The null lengths
    // mean that the source ends at its terminating zero.
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

GLuint uploadTexture(const engine::Texture& texture) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, texture.pixels().data());
    // The minifying filter below reads mipmaps, and without a full chain the texture would be
    // incomplete and sample as black. It has to follow the upload, since the levels are made from
    // level 0.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return id;
}

}  // namespace

MinimalProgram::MinimalProgram(const engine::Shader& shader, std::uint64_t variant, const engine::ShaderValues& globals) {
    program = glCreateProgram();
    for (auto [kind, stage] : {std::pair{GL_VERTEX_SHADER, engine::ShaderStage::Vertex}, std::pair{GL_FRAGMENT_SHADER, engine::ShaderStage::Fragment}}) {
        GLuint s = compile(kind, shader.stageSource(stage, variant, engine::ShaderDialect::Gl33));
        glAttachShader(program, s);
        // Only marks the shader for deletion: GL keeps it while it is attached to the program.
        glDeleteShader(s);
    }
    glLinkProgram(program);
    // glUniform calls write to the program in use, so this must come before the loop.
    glUseProgram(program);
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        char name[128];
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type, name);
        const GLint location = glGetUniformLocation(program, name);
        const std::string n = name;
        // These two locations are kept for frame(), which writes them anew each time. If the
        // shader doesn't use one, it stays -1, and GL ignores writes to that.
        if (n == "u_viewProj") viewProjection = location;
        if (n == "u_cameraPos") cameraPosition = location;
        // A global value wins over the shader's default. If neither has the name, `value` stays
        // null and is passed on with a fallback of zero.
        const engine::ShaderValue* value = globals.find(n);
        if (!value) value = shader.defaults().find(n);
        if (type == GL_SAMPLER_2D) {
            // Units are handed out in the order the samplers turn up: 0, 1, 2 and so on. A sampler
            // without a texture still takes a unit, with texture 0 on it.
            const GLint unit = static_cast<GLint>(textures.size());
            std::shared_ptr<engine::Texture> texture = engine::shaderTexture(value);
            textures.push_back({unit, texture ? uploadTexture(*texture) : 0});
            glUniform1i(location, unit);
        } else if (type == GL_FLOAT) {
            glUniform1f(location, engine::shaderFloat(value, 0.0f));
        } else if (type == GL_FLOAT_VEC4) {
            glUniform4fv(location, 1, glm::value_ptr(engine::shaderVector(value, glm::vec4(0.0f))));
        }
    }
}

// Texture units belong to the context, not to the program, and each program counts its own from 0.
// So the textures must be bound again at every switch.
void MinimalProgram::use() const {
    glUseProgram(program);
    for (auto [unit, texture] : textures) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        glBindTexture(GL_TEXTURE_2D, texture);
    }
}

GLuint MinimalLoop::meshVao(const engine::Mesh& mesh, GLuint* instances, int instanceFloats) {
    GLuint vao = 0, vbo = 0, ibo = 0;
    glGenVertexArrays(1, &vao);
    // Bound first, as the attribute pointers and the index buffer set below are recorded in
    // whichever vertex array is bound.
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices().size() * sizeof(engine::Vertex)), mesh.vertices().data(), GL_STATIC_DRAW);
    const std::pair<GLint, std::size_t> layout[] = {{3, offsetof(engine::Vertex, position)}, {3, offsetof(engine::Vertex, normal)},
                                                    {2, offsetof(engine::Vertex, uv)}, {4, offsetof(engine::Vertex, color)}};
    for (GLuint a = 0; a < 4; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, layout[a].first, GL_FLOAT, GL_FALSE, sizeof(engine::Vertex), reinterpret_cast<void*>(layout[a].second));
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices().size() * 4), mesh.indices().data(), GL_STATIC_DRAW);
    if (!instances) return vao;
    // The model matrix in 4..7, then the course shader's instanced _Color and _MainTex_ST.
    glGenBuffers(1, instances);
    glBindBuffer(GL_ARRAY_BUFFER, *instances);
    // One four-float attribute per column: 24 floats give six, at byte offsets 0 to 80 with a
    // stride of 96.
    for (int column = 0; column < instanceFloats / 4; ++column) {
        const auto location = static_cast<GLuint>(engine::attribute::kModel + column);
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, instanceFloats * 4, reinterpret_cast<void*>(static_cast<std::uintptr_t>(column * 16)));
        // Moves on once per instance and not per vertex. The buffer has no storage yet; frame()
        // fills it under the same name, so the vertex array needn't change.
        glVertexAttribDivisor(location, 1);
    }
    return vao;
}

MinimalLoop::MinimalLoop(const std::vector<Piece>& pieces, const MinimalProgram& course, const MinimalProgram& sky, int width,
                         int height)
    : course_(course), sky_(sky), width_(width), height_(height) {
    // Maps a mesh to an index and not to a pointer, because `groups_` may move its elements as it
    // grows.
    std::map<const engine::Mesh*, std::size_t> groupOf;
    for (const Piece& p : pieces) {
        auto [found, added] = groupOf.emplace(p.mesh.get(), groups_.size());
        if (added) groups_.push_back({p.mesh.get(), 0, 0, 0, 0, {}});
        auto& data = groups_[found->second].data;
        // Matrix, colour, then scale and offset: 16 + 4 + 4 floats, in the order of the attribute
        // locations meshVao() sets up.
        data.insert(data.end(), glm::value_ptr(p.model), glm::value_ptr(p.model) + 16);
        data.insert(data.end(), glm::value_ptr(p.colour), glm::value_ptr(p.colour) + 4);
        const float unscaled[4] = {1, 1, 0, 0};  // _MainTex_ST
        data.insert(data.end(), unscaled, unscaled + 4);
    }
    // Runs after all pieces are in, as the counts come from the finished data: 9,600 floats are
    // 400 instances.
    for (Group& g : groups_) {
        g.count = static_cast<GLsizei>(g.data.size() / 24);
        g.indexCount = static_cast<GLsizei>(g.mesh->indices().size());
        g.vao = meshVao(*g.mesh, &g.instances, 24);
    }
    static const std::shared_ptr<engine::Mesh> quad = engine::shapes::skyGrid();
    skyVao_ = meshVao(*quad, nullptr, 0);
    skyIndices_ = static_cast<GLsizei>(quad->indices().size());
    glBindVertexArray(0);
}

// Counts the pieces only; the sky's triangles are left out.
long long MinimalLoop::triangles() const {
    long long t = 0;
    for (const Group& g : groups_) t += static_cast<long long>(g.indexCount / 3) * g.count;
    return t;
}

// Sets every piece of state it relies on, since the engine draws in the same context between two
// calls.
void MinimalLoop::frame(const glm::mat4& viewProjection, const glm::vec3& cameraPosition) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width_, height_);
    glClearColor(0.86f, 0.93f, 1.0f, 1.0f);
    // glClear obeys the depth mask, and the sky pass of the last frame left it off. Without this
    // line the old depths would survive the clear.
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    // Not GL_LESS: the sky lies at the far plane, where its depth equals the cleared value and
    // would otherwise fail the test.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (const MinimalProgram* program : {&course_, &sky_}) {
        program->use();
        glUniformMatrix4fv(program->viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniform4f(program->cameraPosition, cameraPosition.x, cameraPosition.y, cameraPosition.z, 1.0f);
        // Leaves with the sky's program in use and its uniforms set, ready for the draw below, so
        // the sky must stay last in the list.
        if (program == &sky_) break;
        for (Group& g : groups_) {
            glBindVertexArray(g.vao);
            // A real loop uploads the placements every frame, as things move.
            glBindBuffer(GL_ARRAY_BUFFER, g.instances);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.data.size() * sizeof(float)), g.data.data(), GL_STREAM_DRAW);
            glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, g.count);
        }
    }
    // The sky where nothing was drawn, at the far plane.
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glBindVertexArray(skyVao_);
    glDrawElements(GL_TRIANGLES, skyIndices_, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
}

}  // namespace bench
