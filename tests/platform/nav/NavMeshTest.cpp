/*
 * Builds nav meshes from small triangle soups and checks the answers to point, path and ray
 * queries against distances worked out from the geometry. The wall tests share one mesh, built
 * once for the suite, and query it without rebuilding it. The build tests own their meshes, since
 * they look at failed builds and at a mesh that was not built. Where log lines are counted, the
 * log is drained first so that the count covers just the calls under test.
 */
#include "platform/engine/Log.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/TestGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace sp {
namespace {

// Searching backwards from position 0 can match nowhere but at the start of the line, so this is a
// prefix test that does not scan the rest.
int countLevel(const std::vector<std::string>& lines, const char* prefix) {
    return int(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

// 20 x 20 m of ground split by a wall 12 m long along Z at x = 0.
testgeo::Soup wallMap() {
    testgeo::Soup s;
    s.addGround(10.f);
    // Centre and half extents: the box spans x -0.5 to 0.5, y 0 to 2 and z -6 to 6. The ground
    // reaches z = 10 either way, which leaves 4 m to pass at each end.
    s.addBox({{0, 1, 0}, {0.5f, 1, 6}});
    return s;
}

class WallMap : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const testgeo::Soup soup = wallMap();
        mesh_ = new NavMesh;
        // A failed build returns from the setup here, with the mesh still allocated for the
        // teardown to delete.
        ASSERT_TRUE(mesh_->build(soup.vertices, soup.indices));
    }
    static void TearDownTestSuite() {
        delete mesh_;
        mesh_ = nullptr;
    }
    static NavMesh* mesh_;
};
NavMesh* WallMap::mesh_ = nullptr;

TEST_F(WallMap, NearestPointLandsOnWalkableGround) {
    EXPECT_GT(mesh_->stats().polygons, 0);
    const auto above = mesh_->nearestPoint({-5, 1.5f, 2});
    ASSERT_TRUE(above.has_value());
    // Height gets a loose tolerance because the mesh surface follows voxels, while x must stay
    // put: the nearest point lies straight below.
    EXPECT_NEAR(above->y, 0.f, 0.25f);
    EXPECT_NEAR(above->x, -5.f, 1e-3f);

    // Inside the wall: the nearest walkable point is beside it, at least an agent radius out.
    const auto inWall = mesh_->nearestPoint({0.1f, 0.5f, 0});
    ASSERT_TRUE(inWall.has_value());
    // Half the wall's thickness plus the agent radius, less 0.15 m of slack for voxel rounding: at
    // least 0.75 m from the wall's centre line.
    EXPECT_GE(std::fabs(inWall->x), 0.5f + 0.4f - 0.15f);

    EXPECT_FALSE(mesh_->nearestPoint({50, 0, 50}).has_value()) << "far outside the search box";
}

TEST_F(WallMap, PathBendsRoundTheWall) {
    const NavPath path = mesh_->findPath({-5, 0, 0}, {5, 0, 0});
    ASSERT_TRUE(path.found);
    EXPECT_FALSE(path.partial);
    // Start, end and at least one bend between them.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(path.corners.front().x, -5.f, 1e-3f);
    EXPECT_NEAR(path.corners.back().x, 5.f, 1e-3f);
    const bool bends = std::any_of(path.corners.begin(), path.corners.end(),
                                   [](const vec3& c) { return std::fabs(c.z) > 6.f; });
    EXPECT_TRUE(bends);
    // Round one end of the wall, which the agent radius and voxels widen to 6.4-7 m.
    EXPECT_GT(path.length(), 2.f * std::sqrt(25.f + 6.4f * 6.4f) - 0.1f);
    // With the bend at |z| = 6.4 the two legs come to about 16.2 m, and at 7.5 to about 18.0 m.
    // The straight line through the wall would be 10 m, so the bounds rule out a cut through it as
    // well as a long detour.
    EXPECT_LT(path.length(), 2.f * std::sqrt(25.f + 7.5f * 7.5f));

    const NavPath open = mesh_->findPath({-5, 0, 8}, {5, 0, 8});
    ASSERT_TRUE(open.found);
    EXPECT_EQ(open.corners.size(), 2u) << "nothing in the way beyond the wall's end";
}

TEST_F(WallMap, RaycastStopsAtTheWall) {
    const NavRaycast blocked = mesh_->raycast({-5, 0, 0}, {5, 0, 0});
    ASSERT_TRUE(blocked.valid);
    EXPECT_TRUE(blocked.blocked);
    // The ray ends where the walkable area does, at 0.5 + 0.4 = 0.9 m before the wall's centre,
    // not at the wall's face. The normal points back towards the start.
    EXPECT_NEAR(blocked.point.x, -0.9f, 0.2f);
    EXPECT_LT(blocked.normal.x, -0.9f);

    // This ray runs parallel to the wall and 5 m from it, so an unblocked cast must report the
    // requested end as its point.
    const NavRaycast clear = mesh_->raycast({-5, 0, 0}, {-5, 0, 5});
    ASSERT_TRUE(clear.valid);
    EXPECT_FALSE(clear.blocked);
    EXPECT_NEAR(clear.point.z, 5.f, 1e-3f);
}

TEST_F(WallMap, OffMeshEndsFailCleanly) {
    // Drains what earlier calls logged.
    takeLogLines();
    const NavPath path = mesh_->findPath({-5, 0, 0}, {40, 0, 40});
    EXPECT_FALSE(path.found);
    EXPECT_TRUE(path.corners.empty());
    EXPECT_EQ(countLevel(takeLogLines(), "warning: "), 1);
}

TEST(NavBuild, BadInputIsRejectedAndKeepsTheOldMesh) {
    const testgeo::Soup good = wallMap();
    NavMesh mesh;
    ASSERT_TRUE(mesh.build(good.vertices, good.indices));
    // Kept as the fingerprint of the good mesh, to be compared after each rejected build.
    const int polygons = mesh.stats().polygons;

    testgeo::Soup wallOnly;
    wallOnly.addRamp(0.f, 0.5f, 3.f, 0.f, 3.f);  // an 80 degree face and nothing flat on top
    NavBuildSettings zeroCell;
    zeroCell.cellSize = 0.f;
    struct Case {
        const char* name;
        std::vector<vec3> vertices;
        std::vector<uint32_t> indices;
        NavBuildSettings settings;
    };
    const Case cases[] = {
        {"no triangles", {}, {}, {}},
        {"index out of range", good.vertices, {0, 1, 100000}, {}},
        {"NaN vertex", {{0, 0, 0}, {std::nanf(""), 0, 1}, {1, 0, 0}}, {0, 1, 2}, {}},
        {"zero cell size", good.vertices, good.indices, zeroCell},
        {"nothing walkable", wallOnly.vertices, wallOnly.indices, {}},
    };
    // The one mesh goes through all the cases in turn, so a case that damaged it would also show
    // in those after it. The polygon count alone could survive a broken mesh, hence the path query
    // as well.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        takeLogLines();
        EXPECT_FALSE(mesh.build(c.vertices, c.indices, c.settings));
        EXPECT_GE(countLevel(takeLogLines(), "error: "), 1);
        EXPECT_TRUE(mesh.isBuilt());
        EXPECT_EQ(mesh.stats().polygons, polygons);
        EXPECT_TRUE(mesh.findPath({-5, 0, 0}, {5, 0, 0}).found);
    }
}

TEST(NavBuild, UnbuiltMeshAnswersNothing) {
    NavMesh mesh;
    takeLogLines();
    EXPECT_FALSE(mesh.isBuilt());
    EXPECT_FALSE(mesh.nearestPoint({0, 0, 0}).has_value());
    EXPECT_FALSE(mesh.findPath({0, 0, 0}, {1, 0, 0}).found);
    EXPECT_FALSE(mesh.raycast({0, 0, 0}, {1, 0, 0}).valid);
    // Three lines for the three queries, which must answer empty without a mesh behind them.
    EXPECT_EQ(countLevel(takeLogLines(), "warning: "), 3);
}

}  // namespace
}  // namespace sp
