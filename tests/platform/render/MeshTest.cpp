#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include <functional>
#include <map>
#include <string>

namespace sp {
namespace {

struct PrimitiveCase {
    std::string name;
    std::function<MeshData()> make;
    glm::vec3 min, max;     // expected bounds
    bool closed;            // a solid: every edge is shared by exactly two triangles
    glm::vec3 inside{0.f};  // a point inside the solid
};
// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter in its
// output; otherwise it would fall back to dumping the bytes of the struct.
void PrintTo(const PrimitiveCase& c, std::ostream* os) { *os << c.name; }

class PrimitiveTest : public ::testing::TestWithParam<PrimitiveCase> {};

// Every edge of a closed surface appears once in each direction; positions are compared exactly
// since primitives compute shared corners with the same arithmetic... mostly; so round a little.
bool isClosed(const MeshData& m) {
    // Turns a position into a key on a grid of 1e-4, so 0.5 and 0.50000003 both become 5000 and
    // corners computed in different ways still meet. Rounding to integers also makes -0 and 0 the
    // same key.
    auto key = [](glm::vec3 p) {
        return std::to_string(std::lround(p.x * 1e4)) + "," + std::to_string(std::lround(p.y * 1e4)) + "," +
               std::to_string(std::lround(p.z * 1e4));
    };
    // Counts directed edges: A to B and B to A are separate entries.
    std::map<std::pair<std::string, std::string>, int> edges;
    for (size_t t = 0; t < m.indices.size(); t += 3)
        for (int e = 0; e < 3; ++e) {
            const std::string a = key(m.positions[m.indices[t + e]]), b = key(m.positions[m.indices[t + (e + 1) % 3]]);
            // An edge whose ends share a key has no direction, and would count as its own reverse
            // below.
            if (a == b) continue;
            ++edges[{a, b}];
        }
    for (const auto& [edge, count] : edges) {
        auto back = edges.find({edge.second, edge.first});
        // A hole leaves an edge without its reverse. A flipped triangle runs along an edge in the
        // same direction as its neighbour, which gives a count of 2.
        if (count != 1 || back == edges.end() || back->second != 1) return false;
    }
    // A mesh without indices also gets here, so the caller relies on validate() having refused an
    // empty mesh.
    return true;
}

TEST_P(PrimitiveTest, ShapeNormalsAndWinding) {
    const PrimitiveCase& c = GetParam();
    const MeshData m = c.make();
    // Asserted, not just expected: the loop below reads indices three at a time and uses them
    // unchecked.
    ASSERT_EQ(m.validate(), "");
    EXPECT_EQ(m.normals.size(), m.positions.size());
    EXPECT_EQ(m.colors.size(), m.positions.size());
    EXPECT_EQ(m.uvs.size(), m.positions.size());
    const Bounds b = m.bounds();
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(b.min[i], c.min[i], 1e-4f) << "axis " << i;
        EXPECT_NEAR(b.max[i], c.max[i], 1e-4f) << "axis " << i;
    }
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        const uint32_t ia = m.indices[t], ib = m.indices[t + 1], ic = m.indices[t + 2];
        const glm::vec3 a = m.positions[ia], bb = m.positions[ib], cc = m.positions[ic];
        const glm::vec3 n = m.normals[ia];
        ASSERT_NEAR(glm::length(n), 1.f, 1e-4f);
        // Flat: one normal per face, and it is the face's own.
        EXPECT_EQ(m.normals[ib], n);
        EXPECT_EQ(m.normals[ic], n);
        const glm::vec3 cross = glm::cross(bb - a, cc - a);
        // Has to come before the normalize below, which would divide by zero for a triangle
        // without area.
        ASSERT_GT(glm::length(cross), 0.f) << "degenerate triangle " << t / 3;
        // A cosine of 0.999 allows about 2.6 degrees between the wound face and its stored normal.
        EXPECT_GT(glm::dot(glm::normalize(cross), n), 0.999f) << "winding disagrees with the normal";
        if (c.closed) {
            EXPECT_GT(glm::dot(n, (a + bb + cc) / 3.f - c.inside), 0.f) << "normal points inward";
        } else {
            // The open case is a plane seen from above, so its normals must point along +Y.
            EXPECT_GT(n.y, 0.999f);
        }
    }
    if (c.closed) {
        EXPECT_TRUE(isClosed(m)) << "holes or flipped triangles";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Primitives, PrimitiveTest,
    ::testing::Values(
        PrimitiveCase{"box",
                      [] {
                          return mesh::box({2, 1, 4});
                      },
                      {-1, -0.5f, -2},
                      {1, 0.5f, 2},
                      true},
        PrimitiveCase{"plane",
                      [] {
                          return mesh::plane({4, 2}, 3);
                      },
                      {-2, 0, -1},
                      {2, 0, 1},
                      false},
        PrimitiveCase{
            "cylinder", [] { return mesh::cylinder(0.5f, 0.5f, 2.f, 8); }, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
        PrimitiveCase{"cone",
                      [] { return mesh::cylinder(1.f, 0.f, 1.f, 6); },
                      {-0.8660254f, -0.5f, -1},
                      {0.8660254f, 0.5f, 1},
                      true},
        PrimitiveCase{"sphere", [] { return mesh::sphere(1.f, 8, 6); }, {-1, -1, -1}, {1, 1, 1}, true},
        PrimitiveCase{
            "capsule", [] { return mesh::capsule(0.5f, 3.f, 8, 3); }, {-0.5f, -1.5f, -0.5f}, {0.5f, 1.5f, 0.5f}, true},
        PrimitiveCase{"capsuleAllCaps",
                      [] { return mesh::capsule(0.5f, 0.5f, 8, 3); },
                      {-0.5f, -0.5f, -0.5f},
                      {0.5f, 0.5f, 0.5f},
                      true},
        PrimitiveCase{"wedge",
                      [] {
                          return mesh::wedge({2, 1, 2});
                      },
                      {-1, -0.5f, -1},
                      {1, 0.5f, 1},
                      true,
                      {0, -0.25f, 0.4f}}),
    [](const auto& info) { return info.param.name; });

TEST(MeshTest, PrimitiveCounts) {
    EXPECT_EQ(mesh::box().vertexCount(), 24u);  // 6 faces x 4, unshared for flat normals
    EXPECT_EQ(mesh::box().triangleCount(), 12u);
    // 4 x 4 cells of two triangles each make 32.
    EXPECT_EQ(mesh::plane({1, 1}, 4).triangleCount(), 32u);
    // 8 sides (quads) + two caps of 8 triangles.
    EXPECT_EQ(mesh::cylinder(0.5f, 0.5f, 1.f, 8).triangleCount(), 8u * 2 + 8u * 2);
    // Rings of 8: two polar fans and 4 bands of quads.
    EXPECT_EQ(mesh::sphere(1.f, 8, 6).triangleCount(), 8u * 2 + 8u * 4 * 2);
}

TEST(MeshTest, BuilderTransformsColoursAndKeepsMirroredPartsOutward) {
    MeshBuilder b;
    const glm::quat quarter = glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0));
    b.box({2, 1, 1}, {10, 0, 0}, glm::vec4(1, 0, 0, 1), quarter);  // long side now along Z
    b.add(mesh::box(), trsMatrix({0, 5, 0}, glm::quat(1, 0, 0, 0), {-1, 1, 1}), glm::vec4(0, 0, 1, 1));  // mirrored
    const MeshData& m = b.data();
    ASSERT_EQ(m.validate(), "");
    ASSERT_EQ(m.vertexCount(), 48u);

    Bounds first, second;
    for (size_t i = 0; i < 24; ++i) first.add(m.positions[i]);
    for (size_t i = 24; i < 48; ++i) second.add(m.positions[i]);
    EXPECT_NEAR(first.min.x, 9.5f, 1e-5f);
    EXPECT_NEAR(first.max.z, 1.f, 1e-5f);
    EXPECT_NEAR(second.center().y, 5.f, 1e-5f);
    EXPECT_EQ(m.colors[0], glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(m.colors[30], glm::vec4(0, 0, 1, 1));

    for (size_t t = 0; t < m.indices.size(); t += 3) {
        const glm::vec3 a = m.positions[m.indices[t]], bb = m.positions[m.indices[t + 1]],
                        c = m.positions[m.indices[t + 2]];
        const glm::vec3 n = m.normals[m.indices[t]];
        EXPECT_NEAR(glm::length(n), 1.f, 1e-4f);
        EXPECT_GT(glm::dot(glm::normalize(glm::cross(bb - a, c - a)), n), 0.999f) << "triangle " << t / 3;
        const glm::vec3 centre = t < 36 ? glm::vec3(10, 0, 0) : glm::vec3(0, 5, 0);
        EXPECT_GT(glm::dot(n, (a + bb + c) / 3.f - centre), 0.f) << "triangle " << t / 3;
    }
}

TEST(MeshTest, NonUniformScaleKeepsNormalsPerpendicular) {
    MeshBuilder b;
    // A sheared-looking scale: normals must follow the inverse transpose, not the matrix itself.
    b.add(mesh::wedge(), trsMatrix({0, 0, 0}, glm::quat(1, 0, 0, 0), {1, 4, 1}));
    const MeshData& m = b.data();
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        const glm::vec3 a = m.positions[m.indices[t]], bb = m.positions[m.indices[t + 1]];
        // For a slope with edge (0, -1, 1) and normal (0, 1, 1), the scale makes the edge (0, -4,
        // 1). Scaling the normal the same way gives a dot product of -15, the inverse transpose
        // (0, 0.25, 1) gives 0.
        EXPECT_NEAR(glm::dot(m.normals[m.indices[t]], glm::normalize(bb - a)), 0.f, 1e-4f);
    }
}

TEST(MeshTest, ValidateNamesTheProblem) {
    MeshData m = mesh::box();
    EXPECT_EQ(m.validate(), "");
    // Each fault goes into a fresh copy of a valid box, so one cannot hide another: 37 indices, an
    // index beyond the 24 vertices, then 23 normals for 24 positions.
    MeshData bad = m;
    bad.indices.push_back(0);
    EXPECT_NE(bad.validate().find("whole triangles"), std::string::npos);
    bad = m;
    bad.indices[5] = 999;
    EXPECT_NE(bad.validate().find("out of range"), std::string::npos);
    bad = m;
    bad.normals.pop_back();
    EXPECT_NE(bad.validate().find("normals"), std::string::npos);
    EXPECT_NE(MeshData{}.validate(), "");
}

TEST(MeshTest, MakeFlatUnsharesVertices) {
    // A tetrahedron with shared corners becomes 4 faces of 3 vertices with face normals.
    MeshData m;
    m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    m.indices = {0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3};
    m.makeFlat();
    ASSERT_EQ(m.validate(), "");
    EXPECT_EQ(m.vertexCount(), 12u);
    EXPECT_EQ(m.normals[0], glm::vec3(0, 0, -1));
    // Faces keep their order, so vertex 9 opens the fourth one, (1, 2, 3). It lies in the plane x
    // + y + z = 1, whose unit normal has 1 / sqrt(3) in each component.
    const glm::vec3 slanted = m.normals[9];
    EXPECT_NEAR(slanted.x, 1.f / std::sqrt(3.f), 1e-5f);
}

TEST(MeshTest, BoundsTransformStaysTight) {
    Bounds b;
    b.add({-1, -1, -1});
    b.add({1, 1, 1});
    // Turned by 45 degrees about Y, the corners reach sqrt(2) along X and Z while the height stays
    // 1.
    const Bounds moved = b.transformed(trsMatrix({5, 0, 0}, glm::angleAxis(glm::radians(45.f), glm::vec3(0, 1, 0))));
    EXPECT_NEAR(moved.min.x, 5.f - std::sqrt(2.f), 1e-5f);
    EXPECT_NEAR(moved.max.z, std::sqrt(2.f), 1e-5f);
    EXPECT_NEAR(moved.max.y, 1.f, 1e-5f);
    // Empty bounds must stay empty and not become a box made from their initial values.
    EXPECT_FALSE(Bounds{}.transformed(glm::mat4(1.f)).valid());
}

}  // namespace
}  // namespace sp
