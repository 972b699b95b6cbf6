// The nav mesh cache: unchanged geometry reads back the same mesh; changed geometry, changed
// settings and damaged entries are built again.
#include "platform/engine/Log.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/TestGeometry.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

namespace sp {
namespace {

namespace fs = std::filesystem;

// The box is given by centre and half extents: a wallLength of 12 becomes 6 and spans z from -6 to
// 6. Only the length varies, which is enough to make another map for the cache.
testgeo::Soup wallMap(float wallLength) {
    testgeo::Soup s;
    s.addGround(10.f);
    s.addBox({{0, 1, 0}, {0.5f, 1, wallLength * 0.5f}});
    return s;
}

class NavCache : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "navcache-XXXXXX").string();
        // mkdtemp writes the final name over the X characters, so it needs the string's own
        // writable buffer. A new folder per test keeps entries from leaking between tests.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        takeLogLines();
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Uses a new NavMesh on every call, so the folder on disk is all that two builds share. The
    // folder has to be set before build().
    NavMesh built(const testgeo::Soup& soup, const NavBuildSettings& settings = {}) {
        NavMesh m;
        m.setCacheFolder(dir_);
        EXPECT_TRUE(m.build(soup.vertices, soup.indices, settings));
        return m;
    }
    std::vector<fs::path> entries() const {
        std::vector<fs::path> out;
        // Iterating over a missing directory throws, so a folder that has not been created yet
        // counts as no entries.
        if (fs::exists(dir_ + "/navmesh"))
            for (const auto& e : fs::directory_iterator(dir_ + "/navmesh")) out.push_back(e.path());
        return out;
    }
    std::string dir_;
};

TEST_F(NavCache, UnchangedGeometryReadsBackTheSameMesh) {
    const testgeo::Soup soup = wallMap(12.f);
    const NavMesh first = built(soup);
    EXPECT_FALSE(first.stats().fromCache);
    ASSERT_EQ(entries().size(), 1u);

    const NavMesh second = built(soup);
    EXPECT_TRUE(second.stats().fromCache);
    EXPECT_EQ(second.stats().polygons, first.stats().polygons);
    EXPECT_EQ(second.stats().gridWidth, first.stats().gridWidth);
    const NavPath a = first.findPath({-5, 0, 0}, {5, 0, 0}), b = second.findPath({-5, 0, 0}, {5, 0, 0});
    ASSERT_TRUE(b.found);
    EXPECT_FALSE(b.partial);
    ASSERT_EQ(a.corners.size(), b.corners.size());
    // Corners are compared exactly, not within a tolerance: a mesh read back must give the very
    // same path round the wall.
    for (size_t i = 0; i < a.corners.size(); ++i) EXPECT_EQ(a.corners[i], b.corners[i]);
}

TEST_F(NavCache, ChangedGeometryOrSettingsIsBuiltAgain) {
    built(wallMap(12.f));
    EXPECT_FALSE(built(wallMap(8.f)).stats().fromCache) << "a shorter wall is another map";
    NavBuildSettings wider;
    wider.agentRadius = 0.6f;
    EXPECT_FALSE(built(wallMap(12.f), wider).stats().fromCache) << "a wider agent is another mesh";
    EXPECT_EQ(entries().size(), 3u);
    // The 8 m entry is still used after another was written, so new entries are added beside the
    // old ones.
    EXPECT_TRUE(built(wallMap(8.f)).stats().fromCache);
}

TEST_F(NavCache, DamagedEntryIsBuiltAgainAndReplaced) {
    const testgeo::Soup soup = wallMap(12.f);
    const NavMesh first = built(soup);
    ASSERT_EQ(entries().size(), 1u);
    const fs::path entry = entries()[0];
    // Cutting off the last 7 bytes leaves the entry under its name but incomplete, so it is found
    // and then has to be rejected.
    fs::resize_file(entry, fs::file_size(entry) - 7);
    // Drops earlier lines so that the warning searched for below can only come from the next
    // build.
    takeLogLines();
    const NavMesh again = built(soup);
    EXPECT_FALSE(again.stats().fromCache);
    EXPECT_EQ(again.stats().polygons, first.stats().polygons);
    bool warned = false;
    for (const std::string& l : takeLogLines()) warned = warned || l.find("damaged") != std::string::npos;
    EXPECT_TRUE(warned);
    EXPECT_TRUE(built(soup).stats().fromCache) << "the rebuilt mesh replaced the damaged entry";
}

// A first start reads what came with the game: an empty user folder takes the shipped entry (and
// the shipped folder is never written); a damaged shipped entry is built again into the user's.
TEST_F(NavCache, AShippedEntryServesAnEmptyUserFolder) {
    const testgeo::Soup soup = wallMap(12.f);
    const NavMesh maker = built(soup);  // dir_ plays the shipped folder
    ASSERT_EQ(entries().size(), 1u);
    std::string pattern = (fs::temp_directory_path() / "navcache-user-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path user = pattern;
    auto firstStart = [&] {
        NavMesh m;
        m.setCacheFolder(user.string());
        m.setShippedFolder(dir_);
        EXPECT_TRUE(m.build(soup.vertices, soup.indices));
        return m;
    };
    const NavMesh shipped = firstStart();
    EXPECT_TRUE(shipped.stats().fromCache);
    EXPECT_EQ(shipped.stats().polygons, maker.stats().polygons);
    EXPECT_FALSE(fs::exists(user / "navmesh")) << "nothing was built, so nothing was written";
    EXPECT_EQ(entries().size(), 1u);

    fs::resize_file(entries()[0], fs::file_size(entries()[0]) - 7);
    const NavMesh rebuilt = firstStart();
    EXPECT_FALSE(rebuilt.stats().fromCache);
    EXPECT_EQ(rebuilt.stats().polygons, maker.stats().polygons);
    EXPECT_TRUE(fs::exists(user / "navmesh")) << "the build went to the user's folder";
    fs::remove_all(user);
}

}  // namespace
}  // namespace sp
