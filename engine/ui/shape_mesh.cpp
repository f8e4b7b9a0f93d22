#include "engine/ui/shape_mesh.h"

#include <algorithm>
#include <cmath>
#include <array>
#include <numbers>
#include <span>

namespace engine {

namespace {

struct RimPoint {
    glm::vec2 point;   // on the shape's edge, local units
    glm::vec2 normal;  // outward; its length scales the rim (sharp corners use a diagonal)
};

// The most segments of a rounded corner and of an ellipse: the outline fits on the stack, so
// that rebuilding a shape allocates nothing.
constexpr int kMaxCornerSegments = 64;
constexpr int kMaxEllipseSegments = 256;
using Outline = std::array<RimPoint, std::max(4 * (kMaxCornerSegments + 1), kMaxEllipseSegments)>;

glm::vec2 uvAt(const UiRect& rect, const UiRect& uv, glm::vec2 local) {
    const glm::vec2 size = glm::max(rect.size, glm::vec2(1e-6f));
    const glm::vec2 t = (local - rect.min) / size;
    return {uv.min.x + t.x * uv.size.x, uv.min.y + (1.0f - t.y) * uv.size.y};
}

// Fills the convex outline `rim`, with the rim half a pixel inside at full colour and half a
// pixel outside fading to transparent. The inside is cut into bands from one side to the other
// rather than a fan from the centre: a software rasteriser then meets each screen tile a few
// times instead of once for every slice of the fan.
void addConvexShape(UiMesh& mesh, const glm::mat4& toScreen, const UiRect& rect,
                    std::span<const RimPoint> rim, const glm::vec4& color, const UiRect& uv) {
    if (rim.size() < 3 || rect.size.x <= 0.0f || rect.size.y <= 0.0f) return;
    const float halfPixel = 0.5f / pixelsPerUnit(toScreen);
    // Shapes thinner than a pixel keep their middle; the rim never folds over it.
    const float inset = std::min(halfPixel, 0.5f * std::min(rect.size.x, rect.size.y));
    const glm::vec4 clear(color.r, color.g, color.b, 0.0f);
    auto vertex = [&](glm::vec2 local, const glm::vec4& c) {
        return mesh.addVertex({localPointToScreenPoint(toScreen, local), uvAt(rect, uv, local), c});
    };
    std::uint32_t first = 0;
    for (std::size_t i = 0; i < rim.size(); ++i) {
        const std::uint32_t inner = vertex(rim[i].point - rim[i].normal * inset, color);
        vertex(rim[i].point + rim[i].normal * halfPixel, clear);
        if (i == 0) first = inner;
    }
    const auto count = static_cast<std::uint32_t>(rim.size());
    auto inner = [&](std::uint32_t i) { return first + 2 * i; };
    // Zig-zag between the two ends of the outline.
    std::uint32_t lo = 0, hi = count - 1;
    while (hi - lo >= 2) {
        mesh.addTriangle(inner(lo), inner(lo + 1), inner(hi));
        ++lo;
        if (hi - lo >= 2) {
            mesh.addTriangle(inner(lo), inner(hi - 1), inner(hi));
            --hi;
        }
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t j = (i + 1) % count;
        mesh.addTriangle(inner(i), inner(i) + 1, inner(j) + 1);
        mesh.addTriangle(inner(i), inner(j) + 1, inner(j));
    }
}

// Segments for an arc of `angle` radians and `pixelRadius` on screen: each chord strays at most
// a tenth of a pixel from the true curve, well under what the soft rim shows.
int arcSegments(float pixelRadius, float angle, int minimum, int maximum) {
    constexpr float kMaxDeviationPixels = 0.1f;
    const float step = std::sqrt(8.0f * kMaxDeviationPixels / std::max(pixelRadius, 0.01f));
    return std::clamp(static_cast<int>(std::ceil(angle / step)), minimum, maximum);
}

}  // namespace

float pixelsPerUnit(const glm::mat4& localToScreen) {
    const float x = glm::length(glm::vec2(localToScreen[0]));
    const float y = glm::length(glm::vec2(localToScreen[1]));
    return std::max(std::min(x, y), 1e-6f);
}

void addRoundedRect(UiMesh& mesh, const glm::mat4& localToScreen, const UiRect& localRect,
                    float radius, const glm::vec4& color, const UiRect& uv) {
    const float maxRadius = 0.5f * std::min(localRect.size.x, localRect.size.y);
    const float r = std::clamp(radius, 0.0f, std::max(maxRadius, 0.0f));
    const float pixelRadius = r * pixelsPerUnit(localToScreen);
    const glm::vec2 lo = localRect.min, hi = localRect.max();
    // Corner centres counter-clockwise from the lower right, with the angle each arc starts at.
    const glm::vec2 centers[4] = {{hi.x - r, lo.y + r}, {hi.x - r, hi.y - r},
                                  {lo.x + r, hi.y - r}, {lo.x + r, lo.y + r}};
    const glm::vec2 diagonals[4] = {{1, -1}, {1, 1}, {-1, 1}, {-1, -1}};
    Outline rim;
    std::size_t points = 0;
    if (pixelRadius < 0.5f) {
        for (int c = 0; c < 4; ++c) rim[points++] = {centers[c], diagonals[c]};
    } else {
        const int segments = arcSegments(pixelRadius, std::numbers::pi_v<float> * 0.5f, 2, kMaxCornerSegments);
        for (int c = 0; c < 4; ++c) {
            const float start = (static_cast<float>(c) - 1.0f) * std::numbers::pi_v<float> * 0.5f;
            for (int s = 0; s <= segments; ++s) {
                const float angle = start + std::numbers::pi_v<float> * 0.5f *
                                                static_cast<float>(s) / static_cast<float>(segments);
                const glm::vec2 n(std::cos(angle), std::sin(angle));
                rim[points++] = {centers[c] + n * r, n};
            }
        }
    }
    addConvexShape(mesh, localToScreen, localRect, std::span(rim).first(points), color, uv);
}

void addEllipse(UiMesh& mesh, const glm::mat4& localToScreen, const UiRect& localRect,
                const glm::vec4& color, const UiRect& uv) {
    const glm::vec2 radii = localRect.size * 0.5f;
    if (radii.x <= 0.0f || radii.y <= 0.0f) return;
    const glm::vec2 center = localRect.center();
    const float largestRadius = std::max(radii.x, radii.y) * pixelsPerUnit(localToScreen);
    const int segments = arcSegments(largestRadius, 2.0f * std::numbers::pi_v<float>, 12, kMaxEllipseSegments);
    Outline rim;
    for (int s = 0; s < segments; ++s) {
        const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(s) /
                            static_cast<float>(segments);
        const glm::vec2 unit(std::cos(angle), std::sin(angle));
        rim[static_cast<std::size_t>(s)] = {center + unit * radii, glm::normalize(unit / radii)};
    }
    addConvexShape(mesh, localToScreen, localRect, std::span(rim).first(static_cast<std::size_t>(segments)), color, uv);
}

void addQuad(UiMesh& mesh, const glm::mat4& localToScreen, const UiRect& localRect,
             const glm::vec4& color, const UiRect& uv) {
    const glm::vec2 lo = localRect.min, hi = localRect.max();
    const glm::vec2 corners[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
    std::uint32_t first = 0;
    for (int i = 0; i < 4; ++i) {
        const std::uint32_t index = mesh.addVertex(
            {localPointToScreenPoint(localToScreen, corners[i]), uvAt(localRect, uv, corners[i]), color});
        if (i == 0) first = index;
    }
    mesh.addTriangle(first, first + 1, first + 2);
    mesh.addTriangle(first, first + 2, first + 3);
}

}  // namespace engine
