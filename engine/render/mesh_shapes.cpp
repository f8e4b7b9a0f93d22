/*
 * Generates the built-in shapes from formulas and small corner tables, each through a MeshBuilder
 * of its own. Pipes, roads, cylinders and chamfered boxes share one route: a 2D section and a list
 * of path frames go into extrudeOutward, which sweeps the section segment by segment and corrects
 * the winding after each. The other shapes place their corners directly, and the closed ones
 * finish with one orientation pass from a point inside. builtIn maps names to these functions with
 * fixed sizes.
 */
#include "engine/render/mesh_shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/render/mesh_builder.h"

namespace engine::shapes {

namespace {

constexpr float kPi = glm::pi<float>();

// One frame along an extrusion path: a point and the axes of the cross-section there.
struct PathFrame {
    glm::vec3 origin;
    // Section x runs along right and section y along up. Both must be unit length, or the section
    // would be scaled as it is placed.
    glm::vec3 right;
    glm::vec3 up;
    float distance;  // along the path, for V
};

std::vector<PathFrame> straightPath(float length) {
    return {{{0, 0, -length * 0.5f}, {1, 0, 0}, {0, 1, 0}, 0.0f}, {{0, 0, length * 0.5f}, {1, 0, 0}, {0, 1, 0}, length}};
}

// Quarter turn from the origin heading +z to heading +x, around (bendRadius, 0, 0).
std::vector<PathFrame> quarterTurnPath(float bendRadius, int steps) {
    std::vector<PathFrame> frames;
    // At least one step, as the angle below is divided by steps.
    steps = std::max(steps, 1);
    for (int i = 0; i <= steps; ++i) {
        // The loop includes both ends, giving steps + 1 frames. With bendRadius 2 and 2 steps, the
        // middle frame has a = 0.785, origin (0.586, 0, 1.414) and distance 1.571, the arc length
        // so far.
        float a = 0.5f * kPi * static_cast<float>(i) / steps;
        glm::vec3 origin(bendRadius - bendRadius * std::cos(a), 0.0f, bendRadius * std::sin(a));
        glm::vec3 right(std::cos(a), 0.0f, -std::sin(a));  // the heading (sin a, 0, cos a) turned +90 degrees about y
        frames.push_back({origin, right, {0, 1, 0}, bendRadius * a});
    }
    return frames;
}

glm::vec3 place(const PathFrame& frame, const glm::vec2& p) { return frame.origin + frame.right * p.x + frame.up * p.y; }

// Sweeps a closed cross-section along a path, one flat quad per section edge and path step.
void extrude(MeshBuilder& builder, const std::vector<glm::vec2>& profile, const std::vector<PathFrame>& path) {
    float perimeter = 0.0f;
    // Holds one entry more than the profile has points, so the closing edge ends at U = 1.
    // Wrapping back to entry 0 would run the whole texture backwards across that edge.
    std::vector<float> along{0.0f};
    for (std::size_t j = 0; j < profile.size(); ++j) {
        perimeter += glm::length(profile[(j + 1) % profile.size()] - profile[j]);
        along.push_back(perimeter);
    }
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        for (std::size_t j = 0; j < profile.size(); ++j) {
            const glm::vec2& p0 = profile[j];
            const glm::vec2& p1 = profile[(j + 1) % profile.size()];
            float u0 = along[j] / perimeter, u1 = along[j + 1] / perimeter;
            // V stays in path units while U is a share of the perimeter, so a longer sweep repeats
            // the texture along its length instead of stretching it.
            float v0 = path[i].distance, v1 = path[i + 1].distance;
            builder.quad(place(path[i], p0), place(path[i], p1), place(path[i + 1], p1), place(path[i + 1], p0),
                         {u0, v0}, {u1, v0}, {u1, v1}, {u0, v1});
        }
    }
}

// Outward winding for a swept convex section: checks every face against the section centre
// of the nearest path frame.
void extrudeOutward(MeshBuilder& builder, const std::vector<glm::vec2>& profile, const std::vector<PathFrame>& path, bool caps) {
    // The mean of the corners lies inside a convex section, which is what the orientation test
    // needs. It is used rather than the path origin because a section may lie off the path, as the
    // road curbs do.
    glm::vec2 centre(0.0f);
    for (const glm::vec2& p : profile) centre += p;
    centre /= static_cast<float>(profile.size());
    // Sweep one path segment at a time so each can be oriented against its own middle.
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        std::size_t first = builder.indexCount();
        // Passing two frames at a time leaves V continuous from segment to segment, because each
        // frame carries its own distance. On a bend, a single reference point for the whole sweep
        // could lie outside the part and flip good faces.
        extrude(builder, profile, {path[i], path[i + 1]});
        glm::vec3 middle = (place(path[i], centre) + place(path[i + 1], centre)) * 0.5f;
        builder.orientOutwardFrom(middle, first);
    }
    if (caps) {
        for (int end = 0; end < 2; ++end) {
            const PathFrame& frame = end == 0 ? path.front() : path.back();
            // The neighbouring frame lies on the body's side of the cap, so facing away from it
            // means facing out of the end. This needs a path of two frames or more.
            const PathFrame& inner = end == 0 ? path[1] : path[path.size() - 2];
            std::size_t first = builder.indexCount();
            std::vector<glm::vec3> corners;
            std::vector<glm::vec2> uvs;
            for (const glm::vec2& p : profile) {
                corners.push_back(place(frame, p));
                // Cap UVs are the section's own coordinates with its centre moved to (0.5, 0.5),
                // so the texture keeps its scale: a circle of radius 0.5 just fills 0 to 1.
                uvs.push_back(p - centre + glm::vec2(0.5f));
            }
            builder.polygon(corners, uvs);
            builder.orientOutwardFrom(place(inner, centre), first);
        }
    }
}

std::vector<glm::vec2> circle(float radius, int segments) {
    std::vector<glm::vec2> points;
    // Fewer than three points would enclose no area.
    segments = std::max(segments, 3);
    for (int i = 0; i < segments; ++i) {
        float a = 2.0f * kPi * static_cast<float>(i) / segments;
        points.emplace_back(radius * std::cos(a), radius * std::sin(a));
    }
    return points;
}

std::vector<glm::vec2> rect(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

// Road cross-section as convex parts: the slab under the floor and the two curbs.
std::vector<std::vector<glm::vec2>> roadSection(float width, float curbHeight, float curbWidth, float thickness) {
    float half = width * 0.5f;
    // The slab reaches out under the curbs: width 1 and curbWidth 0.1 give x from -0.6 to 0.6,
    // with curbs at -0.6 to -0.5 and 0.5 to 0.6. Its top is y = 0, the floor.
    std::vector<std::vector<glm::vec2>> parts{rect(-half - curbWidth, -thickness, half + curbWidth, 0.0f)};
    // A curb without height or width would be a box without volume, so both are left out.
    if (curbHeight > 0.0f && curbWidth > 0.0f) {
        parts.push_back(rect(-half - curbWidth, 0.0f, -half, curbHeight));
        parts.push_back(rect(half, 0.0f, half + curbWidth, curbHeight));
    }
    return parts;
}

}  // namespace

std::shared_ptr<Mesh> box(const glm::vec3& size) {
    MeshBuilder b;
    glm::vec3 h = size * 0.5f;
    std::array<glm::vec3, 8> c{{{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z},
                                {-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}}};
    // Each face lists its corners so that the right-hand rule points outwards for a positive size;
    // the pass at the end then finds nothing to flip.
    b.quad(c[0], c[3], c[2], c[1]);  // -z
    b.quad(c[5], c[6], c[7], c[4]);  // +z
    b.quad(c[4], c[7], c[3], c[0]);  // -x
    b.quad(c[1], c[2], c[6], c[5]);  // +x
    b.quad(c[3], c[7], c[6], c[2]);  // +y
    b.quad(c[4], c[0], c[1], c[5]);  // -y
    b.orientOutwardFrom(glm::vec3(0.0f));
    return b.build("box");
}

std::shared_ptr<Mesh> chamferedBox(const glm::vec3& size, float chamfer) {
    glm::vec3 h = size * 0.5f;
    // The cut stops at 90% of the smaller half side, which keeps some flat face between two cuts.
    // A height of 0.25 allows at most 0.1125. The sizes in x and y must not be negative, since
    // clamp needs an upper limit no lower than 0.
    float c = std::clamp(chamfer, 0.0f, std::min(h.x, h.y) * 0.9f);
    std::vector<glm::vec2> section{{-h.x + c, -h.y}, {h.x - c, -h.y}, {h.x, -h.y + c}, {h.x, h.y - c},
                                   {h.x - c, h.y}, {-h.x + c, h.y}, {-h.x, h.y - c}, {-h.x, -h.y + c}};
    MeshBuilder b;
    // The section lies in xy and is swept along z, so just the four edges parallel to z are cut;
    // the two ends stay flat.
    extrudeOutward(b, section, straightPath(size.z), true);
    return b.build("chamfered_box");
}

std::shared_ptr<Mesh> sphere(float radius, int subdivisions, bool smooth) {
    // The golden ratio: corners at (±1, ±t, 0) and the same pattern on the other axes form a
    // regular icosahedron, here pushed onto the unit sphere.
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    std::vector<glm::vec3> points{{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                                  {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    for (glm::vec3& p : points) p = glm::normalize(p);
    std::vector<std::array<std::uint32_t, 3>> faces{{0, 11, 5}, {0, 5, 1}, {0, 1, 7}, {0, 7, 10}, {0, 10, 11},
                                                    {1, 5, 9}, {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                                    {3, 9, 4}, {3, 4, 2}, {3, 2, 6}, {3, 6, 8}, {3, 8, 9},
                                                    {4, 9, 5}, {2, 4, 11}, {6, 2, 10}, {8, 6, 7}, {9, 8, 1}};
    // Each level turns one triangle into four, so the limit of 4 caps the mesh at 20 * 256 = 5120
    // faces.
    for (int level = 0; level < std::clamp(subdivisions, 0, 4); ++level) {
        std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> middles;
        auto middle = [&](std::uint32_t a, std::uint32_t b) {
            // Two neighbouring faces walk their common edge in opposite directions. Ordering the
            // pair gives both the same key, so the edge gets one midpoint and smooth spheres have
            // no split vertices.
            auto key = std::minmax(a, b);
            auto found = middles.find(key);
            if (found != middles.end()) return found->second;
            // Normalizing lifts the midpoint from the flat edge onto the sphere.
            points.push_back(glm::normalize(points[a] + points[b]));
            auto index = static_cast<std::uint32_t>(points.size() - 1);
            middles.emplace(key, index);
            return index;
        };
        std::vector<std::array<std::uint32_t, 3>> finer;
        for (const auto& f : faces) {
            std::uint32_t ab = middle(f[0], f[1]), bc = middle(f[1], f[2]), ca = middle(f[2], f[0]);
            // Three corner triangles and the middle one, all wound the same way as the face they
            // replace.
            finer.push_back({f[0], ab, ca});
            finer.push_back({f[1], bc, ab});
            finer.push_back({f[2], ca, bc});
            finer.push_back({ab, bc, ca});
        }
        faces = std::move(finer);
    }
    auto uvOf = [](const glm::vec3& n) {
        // U is the angle about y, with 0.5 at +z and 0.75 at +x; V rises from 0 at the bottom pole
        // to 1 at the top. The clamp keeps rounding just past 1 from making asin return NaN.
        return glm::vec2(0.5f + std::atan2(n.x, n.z) / (2.0f * kPi), 0.5f + std::asin(std::clamp(n.y, -1.0f, 1.0f)) / kPi);
    };
    MeshBuilder b;
    if (smooth) {
        std::vector<std::uint32_t> ids;
        // On a unit sphere the position is also the normal, so p serves as both, and only the
        // position is scaled by radius.
        for (const glm::vec3& p : points) ids.push_back(b.vertex({p * radius, p, uvOf(p), glm::vec4(1.0f)}));
        for (const auto& f : faces) b.index(ids[f[0]], ids[f[1]], ids[f[2]]);
    } else {
        for (const auto& f : faces) {
            b.triangle(points[f[0]] * radius, points[f[1]] * radius, points[f[2]] * radius, uvOf(points[f[0]]),
                       uvOf(points[f[1]]), uvOf(points[f[2]]));
        }
    }
    b.orientOutwardFrom(glm::vec3(0.0f));
    return b.build(smooth ? "sphere_smooth" : "sphere");
}

std::shared_ptr<Mesh> cylinder(float radius, float height, int segments) {
    MeshBuilder b;
    // The path climbs y with the section's y axis laid along z. That mirrors the section compared
    // with straightPath, so its side faces come out wound inwards and rely on extrudeOutward to
    // turn them.
    std::vector<PathFrame> path{{{0, -height * 0.5f, 0}, {1, 0, 0}, {0, 0, 1}, 0.0f},
                                {{0, height * 0.5f, 0}, {1, 0, 0}, {0, 0, 1}, height}};
    extrudeOutward(b, circle(radius, segments), path, true);
    return b.build("cylinder");
}

std::shared_ptr<Mesh> pipeStraight(float radius, float length, int segments) {
    MeshBuilder b;
    extrudeOutward(b, circle(radius, segments), straightPath(length), false);
    return b.build("pipe_straight");
}

std::shared_ptr<Mesh> pipeTurn(float radius, float bendRadius, int segments, int steps) {
    MeshBuilder b;
    extrudeOutward(b, circle(radius, segments), quarterTurnPath(bendRadius, steps), false);
    return b.build("pipe_turn");
}

std::shared_ptr<Mesh> roadStraight(float width, float length, float curbHeight, float curbWidth, float thickness) {
    MeshBuilder b;
    // The parts are swept one by one because the orientation test needs convex sections, and a
    // floor with raised curbs in one outline is not convex.
    for (const auto& part : roadSection(width, curbHeight, curbWidth, thickness)) extrudeOutward(b, part, straightPath(length), true);
    return b.build("road_straight");
}

std::shared_ptr<Mesh> roadTurn(float width, float bendRadius, float curbHeight, float curbWidth, float thickness, int steps) {
    MeshBuilder b;
    for (const auto& part : roadSection(width, curbHeight, curbWidth, thickness)) {
        extrudeOutward(b, part, quarterTurnPath(bendRadius, steps), true);
    }
    return b.build("road_turn");
}

std::shared_ptr<Mesh> gem(int sides) {
    sides = std::max(sides, 3);
    MeshBuilder b;
    const float tableY = 0.5f, girdleY = 0.2f, culetY = -0.5f;
    const float tableR = 0.28f, girdleR = 0.5f;
    std::vector<glm::vec3> table, girdle;
    for (int i = 0; i < sides; ++i) {
        float a = 2.0f * kPi * static_cast<float>(i) / sides;
        float a2 = a + kPi / sides;  // the table is turned half a facet for a cut look
        girdle.emplace_back(girdleR * std::cos(a), girdleY, girdleR * std::sin(a));
        table.emplace_back(tableR * std::cos(a2), tableY, tableR * std::sin(a2));
    }
    // Three facets per side plus the table fan: 6 sides give 18 + 4 = 22 triangles.
    for (int i = 0; i < sides; ++i) {
        int n = (i + 1) % sides;
        b.triangle(girdle[i], girdle[n], table[i]);                     // crown, upward facet
        b.triangle(table[i], girdle[n], table[n]);                      // crown, between facets
        b.triangle(girdle[i], glm::vec3(0, culetY, 0), girdle[n]);      // pavilion
    }
    // The table's corners share one UV, so the whole top samples a single texel.
    b.polygon(table, std::vector<glm::vec2>(table.size(), glm::vec2(0.5f)));
    // The facets above are not all listed in outward order; this pass from a point inside the gem
    // settles them.
    b.orientOutwardFrom(glm::vec3(0.0f, 0.05f, 0.0f));
    return b.build("gem");
}

std::shared_ptr<Mesh> quad() {
    MeshBuilder b;
    // Going up the left edge before crossing to the right makes the right-hand normal (0, 0, -1).
    b.quad({-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {0, 0}, {0, 1}, {1, 1}, {1, 0});
    return b.build("quad");
}

std::shared_ptr<Mesh> quadGrid(int columns, int rows) {
    columns = std::max(columns, 1);
    rows = std::max(rows, 1);
    MeshBuilder b;
    auto at = [&](int i, int j) {
        // Corners are worked out from their grid indices alone, so neighbouring cells get exactly
        // equal positions and no cracks open between them.
        const glm::vec2 uv(static_cast<float>(i) / columns, static_cast<float>(j) / rows);
        return std::pair(glm::vec3(uv - 0.5f, 0.0f), uv);
    };
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < columns; ++i) {
            const auto [p0, t0] = at(i, j);
            const auto [p1, t1] = at(i, j + 1);
            const auto [p2, t2] = at(i + 1, j + 1);
            const auto [p3, t3] = at(i + 1, j);
            // Corners follow the same order as in quad(), so every cell faces -z. Cells do not
            // share vertices: 24 by 16 makes 384 quads and 1536 vertices.
            b.quad(p0, p1, p2, p3, t0, t1, t2, t3);
        }
    }
    return b.build("quad_grid");
}

std::shared_ptr<Mesh> skyGrid() { return quadGrid(24, 16); }

std::shared_ptr<Mesh> plane() {
    MeshBuilder b;
    b.quad({-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {0, 0}, {0, 1}, {1, 1}, {1, 0});
    return b.build("plane");
}

std::shared_ptr<Mesh> beltLoop(float width, float length, float radius, int steps) {
    steps = std::max(steps, 1);
    // The loop in the yz plane: the top run forwards, down round the front wheel, the bottom
    // run backwards, up round the back wheel.
    std::vector<glm::vec2> loop;  // (z, y)
    const float half = length * 0.5f;
    for (int i = 0; i <= steps; ++i) {
        const float a = kPi * static_cast<float>(i) / steps;
        // From a = 0 to pi this goes from the wheel's top (half, radius) through the foremost
        // point (half + radius, 0) to its bottom.
        loop.emplace_back(half + radius * std::sin(a), radius * std::cos(a));
    }
    for (int i = 0; i <= steps; ++i) {
        const float a = kPi * static_cast<float>(i) / steps;
        loop.emplace_back(-half - radius * std::sin(a), -radius * std::cos(a));
    }
    const float total = 2.0f * length + 2.0f * kPi * radius;
    MeshBuilder b;
    const float x0 = -width * 0.5f, x1 = width * 0.5f;
    // Starting at the back of the top run, V runs the way the top moves, 0 to 1 once round.
    float travelled = 0.0f;
    // The extra first point makes the top run the first segment. The bottom run needs no points of
    // its own: it is the segment joining the two half circles.
    std::vector<glm::vec2> path{{-half, radius}};
    path.insert(path.end(), loop.begin(), loop.end());
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        const glm::vec2 p0 = path[i], p1 = path[i + 1];
        const float step = glm::length(p1 - p0);
        // Points coincide when length or radius is 0; such a step has no area and adds nothing to
        // V.
        if (step < 1e-6f) continue;
        const float v0 = travelled / total, v1 = (travelled + step) / total;
        travelled += step;
        // Path points hold (z, y), hence p0.x in the z place.
        b.quad({x0, p0.y, p0.x}, {x1, p0.y, p0.x}, {x1, p1.y, p1.x}, {x0, p1.y, p1.x}, {0, v0}, {1, v0}, {1, v1}, {0, v1});
    }
    b.orientOutwardFrom(glm::vec3(0.0f));
    return b.build("belt_loop");
}

std::shared_ptr<Mesh> builtIn(std::string_view name) {
    std::shared_ptr<Mesh> mesh;
    if (name == "box") mesh = box();
    else if (name == "sphere") mesh = sphere();
    else if (name == "sphere_smooth") mesh = sphere(0.5f, 3, true);
    else if (name == "cylinder") mesh = cylinder();
    else if (name == "pipe_straight") mesh = pipeStraight();
    else if (name == "pipe_turn") mesh = pipeTurn();
    else if (name == "road_straight") mesh = roadStraight();
    else if (name == "road_turn") mesh = roadTurn();
    else if (name == "board") mesh = chamferedBox({1.0f, 0.2f, 1.0f}, 0.04f);
    else if (name == "tile") mesh = chamferedBox({1.0f, 0.25f, 1.0f}, 0.05f);
    else if (name == "gem") mesh = gem();
    else if (name == "quad") mesh = quad();
    else if (name == "plane") mesh = plane();
    else if (name == "glider") mesh = glider();
    // Replaces the name given while building, so that "board" and "tile" do not both remain
    // "chamfered_box". An unknown name has left mesh null and returns as such.
    if (mesh) mesh->setName(std::string(name));
    return mesh;
}

}  // namespace engine::shapes
