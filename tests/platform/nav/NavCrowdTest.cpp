#include "platform/engine/Log.h"
#include "platform/nav/NavCrowd.h"
#include "platform/physics/TestGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace sp {
namespace {

constexpr float kDt = 1.f / 30.f;

int countWarnings(const std::vector<std::string>& lines) {
    return int(std::count_if(lines.begin(), lines.end(),
                             [](const std::string& l) { return l.rfind("warning: ", 0) == 0; }));
}

// 20 x 20 m of ground split by a wall 12 m long along Z at x = 0 (x -0.5..0.5, z -6..6).
class CrowdOnWallMap : public ::testing::Test {
protected:
    // Building the mesh is done once for the suite. The fixture's crowd member dereferences mesh_
    // when each test object is constructed, which GoogleTest does after this function.
    static void SetUpTestSuite() {
        testgeo::Soup s;
        s.addGround(10.f);
        s.addBox({{0, 1, 0}, {0.5f, 1, 6}});
        mesh_ = new NavMesh;
        ASSERT_TRUE(mesh_->build(s.vertices, s.indices));
    }
    static void TearDownTestSuite() {
        delete mesh_;
        mesh_ = nullptr;
    }
    void SetUp() override { takeLogLines(); }

    // Runs until the agent arrives or the time is up; returns seconds taken (or a negative).
    float runUntilArrived(AgentId id, float seconds, const std::function<void()>& eachUpdate = {}) {
        for (float t = 0.f; t < seconds; t += kDt) {
            crowd.update(kDt);
            if (eachUpdate) eachUpdate();
            // The time is returned before it is advanced, so arriving in the very first update
            // gives 0. Callers that require more than 0 therefore also reject an agent that counts
            // as arrived at once.
            if (crowd.hasArrived(id)) return t;
        }
        return -1.f;
    }

    static NavMesh* mesh_;
    NavCrowd crowd{*mesh_};
};
NavMesh* CrowdOnWallMap::mesh_ = nullptr;

TEST_F(CrowdOnWallMap, AgentWalksRoundTheWallToItsGoal) {
    const AgentId id = crowd.addAgent({-5, 0, 0});
    ASSERT_TRUE(id.valid());
    ASSERT_TRUE(crowd.setDestination(id, {5, 0, 0}));
    float widest = 0.f;
    bool throughWall = false;
    const float took = runUntilArrived(id, 20.f, [&] {
        const vec3 p = crowd.position(id);
        widest = std::max(widest, std::fabs(p.z));
        // Checked after every update, because the end position alone would not show a shortcut
        // through the wall.
        throughWall = throughWall || (std::fabs(p.x) < 0.5f && std::fabs(p.z) < 6.f);
    });
    ASSERT_GT(took, 0.f) << "never arrived; at " << crowd.position(id).x << ", " << crowd.position(id).z;
    EXPECT_FALSE(throughWall);
    EXPECT_GT(widest, 6.f) << "went round the end of the wall";
    EXPECT_NEAR(crowd.position(id).x, 5.f, 0.2f);
    EXPECT_NEAR(crowd.position(id).z, 0.f, 0.2f);
    // About 16.2 m at 3.5 m/s, plus the slow-down at the goal.
    EXPECT_GT(took, 16.2f / 3.5f);
    EXPECT_LE(crowd.remainingDistance(id), 0.1f);
}

TEST_F(CrowdOnWallMap, VelocitiesFollowThePath) {
    const AgentId id = crowd.addAgent({-5, 0, 0}, 0.4f, 1.8f, 2.f, 8.f);
    // The goal lies straight along +Z from the start, so the whole speed of 2 must appear in z.
    // After 30 updates, one second, the agent has covered about 2 of the 8 metres and is not yet
    // slowing down for the goal.
    crowd.setDestination(id, {-5, 0, 8});
    for (int i = 0; i < 30; ++i) crowd.update(kDt);
    EXPECT_NEAR(crowd.desiredVelocity(id).z, 2.f, 0.1f);
    EXPECT_NEAR(glm::length(crowd.velocity(id)), 2.f, 0.1f) << "accelerated to its speed";
    crowd.setSpeed(id, 1.f);
    for (int i = 0; i < 15; ++i) crowd.update(kDt);
    EXPECT_NEAR(glm::length(crowd.velocity(id)), 1.f, 0.1f);
}

TEST_F(CrowdOnWallMap, StopKeepsThePathAndResumeGoesOn) {
    const AgentId id = crowd.addAgent({-5, 0, 0});
    ASSERT_TRUE(crowd.setDestination(id, {5, 0, 0}));
    for (int i = 0; i < 30; ++i) crowd.update(kDt);
    crowd.stop(id);
    // Sampled right after stop() with no update between, so any coasting during the next 60
    // updates, two seconds, fails the test.
    const vec3 stoppedAt = crowd.position(id);
    const float remaining = crowd.remainingDistance(id);
    EXPECT_GT(remaining, 5.f);
    for (int i = 0; i < 60; ++i) {
        crowd.update(kDt);
        ASSERT_LT(glm::length(crowd.position(id) - stoppedAt), 1e-4f) << "moved while stopped, update " << i;
        ASSERT_EQ(crowd.velocity(id), vec3(0.f));
    }
    EXPECT_TRUE(crowd.isStopped(id));
    // Stopped is a separate state from arrived or without a path; resume() goes on to the same
    // goal without a new setDestination().
    EXPECT_TRUE(crowd.hasPath(id));
    EXPECT_FALSE(crowd.hasArrived(id));
    EXPECT_NEAR(crowd.remainingDistance(id), remaining, 1e-3f);
    ASSERT_TRUE(crowd.destination(id).has_value());
    EXPECT_NEAR(crowd.destination(id)->x, 5.f, 1e-3f);

    crowd.resume(id);
    EXPECT_GT(runUntilArrived(id, 20.f), 0.f);
    EXPECT_NEAR(crowd.position(id).x, 5.f, 0.2f);
}

// A patrol sends its goal again every few frames: the path being walked is kept, and a new goal
// is still taken at once.
TEST_F(CrowdOnWallMap, TheSameGoalAgainKeepsThePathAndANewGoalIsTaken) {
    const AgentId id = crowd.addAgent({-5, 0, 0});
    ASSERT_TRUE(crowd.setDestination(id, {5, 0, 0}));
    for (int i = 0; i < 30; ++i) crowd.update(kDt);
    ASSERT_TRUE(crowd.hasPath(id));
    for (int i = 0; i < 30; ++i) {
        ASSERT_TRUE(crowd.setDestination(id, {5, 0, 0}));
        ASSERT_TRUE(crowd.hasPath(id)) << "the path was dropped, update " << i;
        crowd.update(kDt);
    }
    // Back to where it came from, now: it turns round without going on to the old goal.
    ASSERT_TRUE(crowd.setDestination(id, {-5, 0, 2}));
    EXPECT_NEAR(crowd.destination(id)->z, 2.f, 1e-3f);
    float furthest = -10.f;
    ASSERT_GT(runUntilArrived(id, 20.f, [&] { furthest = std::max(furthest, crowd.position(id).x); }), 0.f);
    EXPECT_NEAR(crowd.position(id).z, 2.f, 0.2f);
    EXPECT_LT(furthest, 0.f) << "never passed the wall";
    // Arrived, the same goal again keeps it arrived.
    ASSERT_TRUE(crowd.setDestination(id, {-5, 0, 2}));
    EXPECT_TRUE(crowd.hasArrived(id));
}

TEST_F(CrowdOnWallMap, OffMeshDestinationSnapsOrFails) {
    const AgentId id = crowd.addAgent({-5, 0, 0});
    // Inside the wall: snaps to the ground beside it.
    ASSERT_TRUE(crowd.setDestination(id, {0.f, 1.5f, 3.f}));
    const vec3 snapped = *crowd.destination(id);
    // The wall's face is at 0.5, so the snapped goal has to keep at least 0.25 m clear of it, on
    // either side.
    EXPECT_GE(std::fabs(snapped.x), 0.75f);
    EXPECT_NEAR(snapped.y, 0.f, 0.25f);
    ASSERT_GT(runUntilArrived(id, 20.f), 0.f);
    EXPECT_NEAR(glm::length(crowd.position(id) - snapped), 0.f, 0.2f);

    // Far off the map: refused with a warning, the old goal stays.
    takeLogLines();
    EXPECT_FALSE(crowd.setDestination(id, {100, 0, 100}));
    EXPECT_EQ(countWarnings(takeLogLines()), 1);
    // The refused call must leave the earlier goal untouched, so the comparison is exact and the
    // agent still counts as arrived.
    EXPECT_EQ(*crowd.destination(id), snapped);
    EXPECT_TRUE(crowd.hasArrived(id));
}

TEST_F(CrowdOnWallMap, WarpMovesAndReplans) {
    const AgentId id = crowd.addAgent({-5, 0, 0});
    crowd.setDestination(id, {-5, 0, 4});
    crowd.update(kDt);
    // The warp puts the agent on the other side of the wall but keeps its goal at (-5, 0, 4), so
    // the old path is useless and a new one is needed.
    ASSERT_TRUE(crowd.warp(id, {5, 0, 0}));
    EXPECT_NEAR(crowd.position(id).x, 5.f, 1e-3f);
    EXPECT_EQ(crowd.velocity(id), vec3(0.f));
    ASSERT_GT(runUntilArrived(id, 20.f), 0.f) << "walks back round the wall";
    EXPECT_NEAR(crowd.position(id).z, 4.f, 0.2f);
    EXPECT_FALSE(crowd.warp(id, {100, 0, 100}));
}

TEST_F(CrowdOnWallMap, StaleIdsAreHarmless) {
    const AgentId first = crowd.addAgent({-5, 0, 0});
    crowd.removeAgent(first);
    takeLogLines();
    EXPECT_FALSE(crowd.setDestination(first, {5, 0, 0}));
    crowd.stop(first);
    crowd.removeAgent(first);
    EXPECT_EQ(crowd.position(first), vec3(0.f));
    EXPECT_FALSE(crowd.hasArrived(first));
    // Five calls used the removed id, but only the first may warn; otherwise a caller holding an
    // old id would fill the log on every update.
    EXPECT_EQ(countWarnings(takeLogLines()), 1) << "one line per stale id";

    const AgentId second = crowd.addAgent({-4, 0, 0});
    // The slot is reused, so the index alone does not identify an agent. The ids must still
    // differ, or the old one would steer the new agent.
    EXPECT_EQ(second.index, first.index);
    EXPECT_NE(second, first);
    EXPECT_FALSE(crowd.isValid(first));
    EXPECT_TRUE(crowd.isValid(second));
    EXPECT_EQ(crowd.agentCount(), 1u);
    crowd.update(kDt);
}

TEST_F(CrowdOnWallMap, BadAgentsAreRejected) {
    EXPECT_FALSE(crowd.addAgent({60, 0, 60}).valid()) << "off the mesh";
    EXPECT_FALSE(crowd.addAgent({-5, 0, 0}, -1.f).valid());
    // A NaN speed needs its own check, because comparisons such as "less than zero" are false for
    // NaN.
    EXPECT_FALSE(crowd.addAgent({-5, 0, 0}, 0.4f, 1.8f, std::nanf("")).valid());
    EXPECT_EQ(countWarnings(takeLogLines()), 3);
    EXPECT_EQ(crowd.agentCount(), 0u);
    // A negative time step is refused with one warning, even with no agents in the crowd.
    crowd.update(-1.f);
    EXPECT_EQ(countWarnings(takeLogLines()), 1);
}

TEST(CrowdWithoutMesh, DoesNothingAndSaysSo) {
    NavMesh unbuilt;
    takeLogLines();
    NavCrowd crowd(unbuilt);
    EXPECT_FALSE(crowd.isReady());
    EXPECT_FALSE(crowd.addAgent({0, 0, 0}).valid());
    crowd.update(kDt);
    // Asks for at least one warning, not an exact number, since construction, addAgent() and
    // update() all run on the unbuilt mesh.
    EXPECT_GE(countWarnings(takeLogLines()), 1);
}

}  // namespace
}  // namespace sp
