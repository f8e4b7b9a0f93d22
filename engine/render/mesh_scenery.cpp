// Scenery shapes: a glider for flying things and periodic rolling ground.
#include <cmath>
#include <vector>

#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_shapes.h"

namespace engine::shapes {

namespace {
constexpr float kTau = 6.28318530718f;

// Both faces of a thin flat part, so it shows from above and below with back faces culled.
void twoSided(MeshBuilder& b, const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2) {
    b.triangle(p0, p1, p2);
    b.triangle(p0, p2, p1);
}
}  // namespace

std::shared_ptr<Mesh> glider() {
    MeshBuilder b;
    // Body: a slim double pyramid from tail to nose.
    const glm::vec3 nose(0.0f, 0.0f, 0.32f), tail(0.0f, 0.0f, -0.26f);
    const glm::vec3 top(0.0f, 0.045f, 0.02f), bottom(0.0f, -0.04f, 0.02f);
    const glm::vec3 left(-0.045f, 0.0f, 0.04f), right(0.045f, 0.0f, 0.04f);
    const std::size_t bodyStart = b.indexCount();
    for (const glm::vec3& end : {nose, tail}) {
        b.triangle(end, top, right);
        b.triangle(end, right, bottom);
        b.triangle(end, bottom, left);
        b.triangle(end, left, top);
    }
    b.orientOutwardFrom(glm::vec3(0.0f, 0.0f, 0.03f), bodyStart);
    // Wings: from the body's side out to a swept-back tip, split at the elbow so they can bend.
    for (float s : {-1.0f, 1.0f}) {
        const glm::vec3 rootFront(0.04f * s, 0.0f, 0.12f), rootBack(0.04f * s, 0.0f, -0.06f);
        const glm::vec3 elbowFront(0.26f * s, 0.0f, 0.08f), elbowBack(0.26f * s, 0.0f, -0.1f);
        const glm::vec3 tip(0.5f * s, 0.0f, -0.12f);
        twoSided(b, rootFront, elbowFront, elbowBack);
        twoSided(b, rootFront, elbowBack, rootBack);
        twoSided(b, elbowFront, tip, elbowBack);
    }
    // Tail feathers.
    twoSided(b, glm::vec3(0.0f, 0.0f, -0.2f), glm::vec3(-0.09f, 0.0f, -0.36f), glm::vec3(0.09f, 0.0f, -0.36f));
    return b.build("glider");
}

std::shared_ptr<Mesh> periodicHills(int cells, float cellSize, int steps, float height) {
    MeshBuilder b;
    const int n = cells * steps;
    const float quad = cellSize / static_cast<float>(steps);
    const float half = 0.5f * static_cast<float>(n) * quad;
    // Heights from waves whose periods divide the cell, so every cell is the same.
    auto heightAt = [&](int i, int j) {
        const float u = kTau * static_cast<float>(i % steps) / static_cast<float>(steps);
        const float v = kTau * static_cast<float>(j % steps) / static_cast<float>(steps);
        return height * (0.55f * std::sin(u) * std::cos(v) + 0.3f * std::sin(u + 2.0f * v + 0.7f) + 0.15f * std::cos(2.0f * u - v));
    };
    auto point = [&](int i, int j) {
        return glm::vec3(static_cast<float>(i) * quad - half, heightAt(i, j), static_cast<float>(j) * quad - half);
    };
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const glm::vec3 a = point(i, j), c = point(i + 1, j + 1);
            const glm::vec3 bx = point(i + 1, j), d = point(i, j + 1);
            // Alternate the diagonal for a less regular facet pattern; both triangles face up.
            if ((i + j) % 2 == 0) {
                b.triangle(a, d, c);
                b.triangle(a, c, bx);
            } else {
                b.triangle(a, d, bx);
                b.triangle(bx, d, c);
            }
        }
    }
    return b.build("hills");
}

}  // namespace engine::shapes
