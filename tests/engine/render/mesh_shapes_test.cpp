// The built-in shapes: indexed, closed where they should be, normals facing out, few triangles.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/render/mesh_shapes.h"

namespace {

// Judges generated meshes by their geometry: index ranges, bounds, normals and the side each
// triangle faces. One parameterised test runs over a table of built-in names, and the tests after
// it call the shape functions directly for sizes, the sky grid and the smooth sphere. Three
// consecutive indices make a triangle, and the cross product of two of its edges gives its facing,
// so the order of the corners matters.
struct ShapeCase {
    const char* name;
    bool convex;        // every face looks away from the centre
    // An upper limit, so a shape may become simpler without failing.
    std::size_t maxTriangles;
};

class ShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeTest, IndexedWithUnitNormalsFacingOut) {
    const ShapeCase& c = GetParam();
    std::shared_ptr<engine::Mesh> mesh = engine::shapes::builtIn(c.name);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->name(), c.name);
    ASSERT_FALSE(mesh->indices().empty());
    EXPECT_EQ(mesh->indices().size() % 3, 0u);
    EXPECT_LE(mesh->triangleCount(), c.maxTriangles) << "low-poly";
    const glm::vec3 centre = (mesh->boundsMin() + mesh->boundsMax()) * 0.5f;
    // Has to run before the loop below, which uses the indices as subscripts without checking
    // them. ASSERT ends the test at the first index out of range.
    for (std::uint32_t i : mesh->indices()) ASSERT_LT(i, mesh->vertices().size());
    for (std::size_t i = 0; i < mesh->indices().size(); i += 3) {
        const engine::Vertex& a = mesh->vertices()[mesh->indices()[i]];
        const engine::Vertex& b = mesh->vertices()[mesh->indices()[i + 1]];
        const engine::Vertex& v = mesh->vertices()[mesh->indices()[i + 2]];
        const glm::vec3 face = glm::cross(b.position - a.position, v.position - a.position);
        // The length of the cross product is twice the triangle's area. A triangle with next to no
        // area has no usable direction, and normalizing it would divide by almost zero.
        if (glm::length(face) < 1e-7f) continue;
        // The first corner's normal is the one compared. The limit of 0.99 on the dot product lets
        // it lean about 8 degrees from the face.
        EXPECT_NEAR(glm::length(a.normal), 1.0f, 1e-3f);
        // Flat shading: the normal is the face's own, and the winding agrees with it.
        EXPECT_GT(glm::dot(glm::normalize(face), a.normal), 0.99f) << c.name << " triangle " << i / 3;
        if (c.convex) {
            // In a convex shape the way from the centre to a face leads outwards, so a positive
            // dot product means the winding is right. In a bent or open shape that direction
            // proves nothing, hence the flag.
            const glm::vec3 middle = (a.position + b.position + v.position) / 3.0f;
            EXPECT_GT(glm::dot(face, middle - centre), 0.0f) << c.name << " triangle " << i / 3 << " faces inward";
        }
    }
}

// The function at the end names each case after its shape, so a failure shows which one it was.
// Such names may hold only letters, digits and underscores, and must differ from each other.
INSTANTIATE_TEST_SUITE_P(BuiltIn, ShapeTest,
                         ::testing::Values(ShapeCase{"box", true, 12}, ShapeCase{"sphere", true, 320}, ShapeCase{"cylinder", true, 64},
                                           ShapeCase{"board", true, 32}, ShapeCase{"tile", true, 32}, ShapeCase{"gem", true, 32},
                                           ShapeCase{"pipe_straight", false, 24}, ShapeCase{"pipe_turn", false, 200},
                                           ShapeCase{"road_straight", false, 40}, ShapeCase{"road_turn", false, 300},
                                           ShapeCase{"quad", false, 2}, ShapeCase{"plane", false, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Shapes, UnitSizesAndWhereTheTurnsEnd) {
    auto box = engine::shapes::box();
    EXPECT_EQ(box->boundsMin(), glm::vec3(-0.5f));
    EXPECT_EQ(box->boundsMax(), glm::vec3(0.5f));
    // A quarter turn starts at the origin heading +z and ends at (R, 0, R) heading +x.
    auto pipe = engine::shapes::pipeTurn(0.5f, 3.0f, 12, 8);
    // Its first ring stands across z = 0, its last across x = R.
    EXPECT_NEAR(pipe->boundsMin().z, 0.0f, 1e-4f);
    // The last ring is centred on (3, 0, 3) with radius 0.5, so z reaches 3 + 0.5 = 3.5 while x
    // stops at 3. The first ring is centred on the origin, which gives -0.5 as the smallest x.
    EXPECT_NEAR(pipe->boundsMax().z, 3.5f, 1e-4f);
    EXPECT_NEAR(pipe->boundsMax().x, 3.0f, 1e-4f);
    EXPECT_NEAR(pipe->boundsMin().x, -0.5f, 1e-4f);
    // The expected bounds follow from these arguments: x reaches 2 / 2 + 0.1 = 1.1, y runs from
    // -0.3 to 0.2, and the length along z is 4.
    auto road = engine::shapes::roadStraight(2.0f, 4.0f, 0.2f, 0.1f, 0.3f);
    EXPECT_NEAR(road->boundsMax().y, 0.2f, 1e-5f);
    EXPECT_NEAR(road->boundsMin().y, -0.3f, 1e-5f);
    EXPECT_NEAR(road->boundsMax().x, 1.1f, 1e-5f);
    EXPECT_NEAR(road->boundsMax().z - road->boundsMin().z, 4.0f, 1e-5f);
    // An unknown name gives null here and no exception, so a caller has to check the result.
    EXPECT_EQ(engine::shapes::builtIn("no such shape"), nullptr);
}

TEST(Shapes, TheSkyGridCoversTheQuadFacingTheSameWay) {
    auto quad = engine::shapes::quad();
    auto grid = engine::shapes::skyGrid();
    EXPECT_EQ(grid->boundsMin(), quad->boundsMin());
    EXPECT_EQ(grid->boundsMax(), quad->boundsMax());
    EXPECT_GT(grid->triangleCount(), 100u) << "fine enough for colours worked out per vertex";
    // With equal bounds and every triangle facing the same way, a gap would pull the summed area
    // below 1 and an overlap would push it above.
    float area = 0.0f;
    for (std::size_t i = 0; i < grid->indices().size(); i += 3) {
        const glm::vec3 a = grid->vertices()[grid->indices()[i]].position;
        const glm::vec3 b = grid->vertices()[grid->indices()[i + 1]].position;
        const glm::vec3 c = grid->vertices()[grid->indices()[i + 2]].position;
        const glm::vec3 face = glm::cross(b - a, c - a);
        EXPECT_GT(glm::dot(face, quad->vertices()[0].normal), 0.0f) << "triangle " << i / 3;
        area += 0.5f * glm::length(face);
    }
    EXPECT_NEAR(area, 1.0f, 1e-4f) << "every part of the screen once";
}

TEST(Shapes, SmoothSphereSharesVertices) {
    auto flat = engine::shapes::sphere(0.5f, 2, false);
    auto smooth = engine::shapes::sphere(0.5f, 2, true);
    EXPECT_EQ(flat->triangleCount(), smooth->triangleCount());
    // A closed mesh of T triangles needs as few as T / 2 + 2 shared corners, against 3T when no
    // triangle shares any, so half is a generous limit.
    EXPECT_LT(smooth->vertices().size(), flat->vertices().size() / 2);
    // Around the origin the outward normal is the direction of the position itself. The product is
    // 1 only if the two agree and the normal has unit length.
    for (const engine::Vertex& v : smooth->vertices()) EXPECT_NEAR(glm::dot(glm::normalize(v.position), v.normal), 1.0f, 1e-4f);
}

}  // namespace
