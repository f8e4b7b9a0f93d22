#pragma once
// The speed of light for the render benchmark: the same meshes through the same course and sky
// shaders (the same variant, the same values), drawn by the shortest GL loop that can: one VAO
// per mesh, one instanced draw per mesh, the values set once, the placements uploaded per frame.
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/render/mesh.h"
#include "engine/render/shader.h"
#include "engine/render/shader_values.h"

namespace bench {

struct Piece {
    std::shared_ptr<engine::Mesh> mesh;
    glm::mat4 model;
    glm::vec4 colour;
};

// A compiled variant of one of the engine's shaders with its uniforms and textures set once
// from the globals and the shader's defaults.
struct MinimalProgram {
    MinimalProgram(const engine::Shader& shader, std::uint64_t variant, const engine::ShaderValues& globals);
    void use() const;
    GLuint program = 0;
    GLint viewProjection = -1, cameraPosition = -1;
    std::vector<std::pair<GLint, GLuint>> textures;  // unit -> GL texture
};

class MinimalLoop {
public:
    MinimalLoop(const std::vector<Piece>& pieces, const MinimalProgram& course, const MinimalProgram& sky, int width,
                int height);
    long long triangles() const;
    void frame(const glm::mat4& viewProjection, const glm::vec3& cameraPosition);

private:
    struct Group {
        const engine::Mesh* mesh;
        GLuint vao = 0, instances = 0;
        GLsizei indexCount = 0, count = 0;
        std::vector<float> data;
    };
    GLuint meshVao(const engine::Mesh& mesh, GLuint* instances, int instanceFloats);
    const MinimalProgram& course_;
    const MinimalProgram& sky_;
    int width_, height_;
    std::vector<Group> groups_;
    GLuint skyVao_ = 0;
    GLsizei skyIndices_ = 0;
};

}  // namespace bench
