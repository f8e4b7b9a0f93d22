#pragma once
// The shapes the course is made of. All are unit-sized around the origin unless said otherwise
// (scale them with the transform), flat-shaded, with normals and UVs (V runs along paths in units).
#include <memory>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/render/mesh.h"

namespace engine::shapes {

// Box of `size`, centred; UVs 0..1 on every face.
std::shared_ptr<Mesh> box(const glm::vec3& size = glm::vec3(1.0f));
// Box with its long edges cut at 45 degrees (`chamfer` units), centred: boards and tiles.
std::shared_ptr<Mesh> chamferedBox(const glm::vec3& size, float chamfer);
// Icosphere of `radius` with `subdivisions` (0: 20 faces, 1: 80, 2: 320); flat or smooth normals.
std::shared_ptr<Mesh> sphere(float radius = 0.5f, int subdivisions = 2, bool smooth = false);
// Upright cylinder (axis y), centred, with caps.
std::shared_ptr<Mesh> cylinder(float radius = 0.5f, float height = 1.0f, int segments = 12);
// Straight pipe along z, centred, open ends (pipes join end to end).
std::shared_ptr<Mesh> pipeStraight(float radius = 0.5f, float length = 1.0f, int segments = 12);
// Quarter pipe turn: starts at the origin heading +z and bends towards +x around the centre
// (bendRadius, 0, 0), ending at (bendRadius, 0, bendRadius) heading +x.
std::shared_ptr<Mesh> pipeTurn(float radius = 0.5f, float bendRadius = 2.0f, int segments = 12, int steps = 8);
// Road along z, centred: a floor of `width` at y = 0 over a slab of `thickness`, with curbs of
// `curbHeight` and `curbWidth` on both sides (outside the floor width).
std::shared_ptr<Mesh> roadStraight(float width = 1.0f, float length = 1.0f, float curbHeight = 0.15f,
                                   float curbWidth = 0.1f, float thickness = 0.2f);
// Quarter road turn with the same cross-section, starting at the origin heading +z and bending
// towards +x around (bendRadius, 0, 0).
std::shared_ptr<Mesh> roadTurn(float width = 1.0f, float bendRadius = 2.0f, float curbHeight = 0.15f,
                               float curbWidth = 0.1f, float thickness = 0.2f, int steps = 8);
// Conveyor belt band around two wheels of `radius` whose centres lie `length` apart on z, centred,
// outer surface only; U runs across (0..1), V once round the loop (0..1) the way the top moves (+z).
std::shared_ptr<Mesh> beltLoop(float width = 1.0f, float length = 4.0f, float radius = 0.2f, int steps = 6);
// Cut gem, standing on its point, 1 unit tall, centred.
std::shared_ptr<Mesh> gem(int sides = 6);
// Unit quad in the xy plane facing -z (towards a camera looking along +z), centred.
std::shared_ptr<Mesh> quad();
// The same quad cut into columns × rows quads, for full-screen passes that do their work per vertex.
std::shared_ptr<Mesh> quadGrid(int columns, int rows);
// The grid the sky is drawn on: fine enough that its colours, worked out per vertex, look smooth.
std::shared_ptr<Mesh> skyGrid();
// Unit plane in the xz plane facing +y, centred.
std::shared_ptr<Mesh> plane();

// A small glider seen from above, nose along +z, span 1 along x: a slim body and two flat wings
// whose tips lie at x = ±0.5, both sides faced (for shaders that beat the parts away from x = 0).
std::shared_ptr<Mesh> glider();
// Rolling ground of cells × cells square cells of cellSize, centred, facing +y, each cell cut into
// steps × steps quads. The heights (up to ±height) repeat every cell, so moving the ground by a
// whole cell does not change what is seen.
std::shared_ptr<Mesh> periodicHills(int cells = 8, float cellSize = 10.0f, int steps = 4, float height = 1.0f);

// The built-in mesh of that name with its default size ("box", "sphere", "sphere_smooth",
// "cylinder", "pipe_straight", "pipe_turn", "road_straight", "road_turn", "board", "tile", "gem",
// "quad", "plane", "glider"), or nullptr.
std::shared_ptr<Mesh> builtIn(std::string_view name);

}  // namespace engine::shapes
