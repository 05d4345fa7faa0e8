// The procedural meshes: well formed, every face turned outward (the renderer
// culls by winding), and the height field sampled as it was filled.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <glm/geometric.hpp>

#include "content/meshes/HeightField.h"
#include "content/meshes/MeshBuilder.h"
#include "content/meshes/Palette.h"
#include "content/meshes/Shapes.h"

namespace velmora {
namespace {

// The mesh comes from a callable, so it is built inside the test, not when the cases are
// registered. The name becomes part of the test's name, so each must be distinct.
struct ShapeCase {
    const char* name;
    std::function<Shapes::MeshPtr()> make;
    int triangles;
};

class ConvexShape : public ::testing::TestWithParam<ShapeCase> {};

// Outwardness is judged from the centre of the bounds, which lies inside these convex shapes: an
// outward normal then points the same way as the line from there to the face. A concave mesh could
// fail here with correct winding.
TEST_P(ConvexShape, IsValidFlatShadedAndFacesOutward) {
    Shapes::MeshPtr mesh = GetParam().make();
    ASSERT_TRUE(mesh->IsValid());
    EXPECT_EQ(mesh->TriangleCount(), GetParam().triangles);
    ASSERT_EQ(mesh->Colors.size(), mesh->Positions.size());
    glm::vec3 centre = mesh->GetBounds().Center();
    for (int t = 0; t < mesh->TriangleCount(); ++t) {
        glm::vec3 a = mesh->Positions[mesh->Indices[3 * t]], b = mesh->Positions[mesh->Indices[3 * t + 1]],
                  c = mesh->Positions[mesh->Indices[3 * t + 2]];
        // Only the sign matters below, so the length is left alone. A triangle without area gives
        // zero and fails the strict comparison.
        glm::vec3 n = glm::cross(b - a, c - a);
        glm::vec3 faceCentre = (a + b + c) / 3.f;
        EXPECT_GT(glm::dot(n, faceCentre - centre), 0.f) << GetParam().name << " face " << t;
        // Flat shading: the stored normal is the face's.
        EXPECT_NEAR(glm::dot(mesh->Normals[mesh->Indices[3 * t]], glm::normalize(n)), 1.f, 1e-4f);
    }
}

// The counts follow from the shapes: the 8-sided cylinder has 8 * 2 triangles around its side and
// 8 on each cap, 32 in all, and each subdivision of the icosahedron splits a face in four, so
// level 2 gives 20 * 4 * 4 = 320.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ConvexShape,
    ::testing::Values(ShapeCase{"Box",
                                [] {
                                    return Shapes::Box({2, 1, 3}, palette::STONE);
                                },
                                12},
                      ShapeCase{"Cylinder", [] { return Shapes::Cylinder(1.f, 2.f, 8, palette::BARK); }, 32},
                      ShapeCase{"Cone", [] { return Shapes::Cone(1.f, 2.f, 6, palette::LEAVES); }, 12},
                      ShapeCase{"Icosahedron", [] { return Shapes::Icosphere(1.f, 0, palette::ROCK); }, 20},
                      ShapeCase{"Icosphere", [] { return Shapes::Icosphere(2.f, 2, palette::ROCK); }, 320},
                      ShapeCase{"Crystal",
                                [] { return Shapes::Crystal(1.f, 3.f, 6, palette::CRYSTAL, 0.5f); }, 12}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Shapes, BoxAndSphereHaveTheirSize) {
    EXPECT_EQ(Shapes::Box({2, 1, 3}, palette::STONE)->GetBounds().Size(), glm::vec3(2, 1, 3));
    auto sphere = Shapes::Icosphere(2.f, 2, palette::ROCK);
    for (glm::vec3 p : sphere->Positions)
        EXPECT_NEAR(glm::length(p), 2.f, 1e-4f);
    auto dome = Shapes::Dome(3.f, 2, palette::SHIELD);
    EXPECT_GE(dome->GetBounds().Min.y, -1e-4f);
    EXPECT_NEAR(dome->GetBounds().Max.y, 3.f, 1e-4f);
}

TEST(Shapes, AppendMovesTrianglesAndKeepsTheirColours) {
    MeshBuilder b;
    b.Append(*Shapes::Box({1, 1, 1}, palette::GOLD), glm::mat4(1.f));
    glm::mat4 up(1.f);
    // The fourth column of a glm matrix is the translation, here 5 up. The unit box reaches 0.5
    // above its origin, so the moved copy tops out at 5.5.
    up[3] = glm::vec4(0, 5, 0, 1);
    b.Append(*Shapes::Box({1, 1, 1}, palette::MANA), up);
    auto mesh = b.Build("Two");
    EXPECT_EQ(mesh->TriangleCount(), 24);
    EXPECT_FLOAT_EQ(mesh->GetBounds().Max.y, 5.5f);
    EXPECT_EQ(mesh->Name, "Two");
}

TEST(HeightField, SamplesItsPointsAndBlendsBetweenThem) {
    // 3 rows by 4 columns, 2 apart, from x = -2, z = 10. Point(1, 1) is thus at x = -2 + 2 = 0, z
    // = 10 + 2 = 12, and the size is 3 * 2 = 6 by 2 * 2 = 4.
    HeightField field(3, 4, 2.f, {-2.f, 10.f});
    field.Set(0, 0, 1.f);
    field.Set(0, 1, 3.f);
    field.Set(1, 0, 5.f);
    field.Set(1, 1, 7.f);
    EXPECT_EQ(field.Point(1, 1), glm::vec3(0.f, 7.f, 12.f));
    EXPECT_FLOAT_EQ(field.SampleHeight(-2.f, 10.f), 1.f);
    EXPECT_FLOAT_EQ(field.SampleHeight(0.f, 12.f), 7.f);
    EXPECT_FLOAT_EQ(field.SampleHeight(-1.f, 11.f), 4.f);    // the middle of the first cell
    EXPECT_FLOAT_EQ(field.SampleHeight(-50.f, -50.f), 1.f);  // clamped to the edge
    EXPECT_EQ(field.Size(), glm::vec2(6.f, 4.f));
    field.Set(9, 9, 100.f);  // outside: ignored
    EXPECT_FLOAT_EQ(field.MaxHeight(), 7.f);
}

TEST(HeightField, TerrainMeshFacesUpAndFollowsTheHeights) {
    HeightField field(5, 6, 1.5f, {3.f, -4.f});
    // Zero along the first row and column, highest at the far corner: 0.3 * 4 * 5 = 6.
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 6; ++c)
            field.Set(r, c, 0.3f * static_cast<float>(r * c));
    auto mesh = Shapes::Terrain(field, [](glm::vec3) { return palette::GRASS; });
    ASSERT_TRUE(mesh->IsValid());
    EXPECT_EQ(mesh->TriangleCount(), 2 * 4 * 5);
    for (glm::vec3 n : mesh->Normals)
        EXPECT_GT(n.y, 0.f);
    // Local to the first sample, like the terrain's collider.
    EXPECT_EQ(mesh->GetBounds().Min, glm::vec3(0.f));
    // Six columns make five cells of 1.5; the field's origin does not enter.
    EXPECT_FLOAT_EQ(mesh->GetBounds().Max.x, 7.5f);
    EXPECT_FLOAT_EQ(mesh->GetBounds().Max.y, field.MaxHeight());
}

}  // namespace
}  // namespace velmora
