#pragma once
// Flat shapes for the canvas: rectangles, rounded rectangles and ellipses as triangles with a
// one-pixel soft rim, so their edges stay smooth and sharp at any size, rotation and screen.
#include <glm/glm.hpp>

#include "engine/ui/rect_layout.h"
#include "engine/ui/ui_mesh.h"

namespace engine {

// Texture coordinates of a whole texture, (0, 0) at its top-left corner.
inline constexpr UiRect kFullUv{{0.0f, 0.0f}, {1.0f, 1.0f}};

// Screen pixels per local unit of an element drawn with `localToScreen` (the smaller axis).
float pixelsPerUnit(const glm::mat4& localToScreen);

// A filled rectangle with corners rounded by `radius` local units (clamped to half the shorter
// side; 0 gives square corners). `uv` is the part of the texture spread over `localRect`.
void addRoundedRect(UiMesh& mesh, const glm::mat4& localToScreen, const UiRect& localRect,
                    float radius, const glm::vec4& color, const UiRect& uv = kFullUv);

// A filled ellipse touching the sides of `localRect` (a circle when the rect is square).
void addEllipse(UiMesh& mesh, const glm::mat4& localToScreen, const UiRect& localRect,
                const glm::vec4& color, const UiRect& uv = kFullUv);

// A plain textured quad without a rim (glyphs, whose texture carries its own soft edge).
void addQuad(UiMesh& mesh, const glm::mat4& localToScreen, const UiRect& localRect,
             const glm::vec4& color, const UiRect& uv = kFullUv);

}  // namespace engine
