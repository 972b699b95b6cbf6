// Agents walk their objects over the nav mesh built from the scene's static colliders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/nav/scene/NavComponents.h"
#include "platform/physics/scene/PhysicsSystem.h"
#include "support/EngineFixture.h"

namespace sp::test {
namespace {

class NavSceneTest : public EngineFixture {
protected:
    NavSceneTest() {
        engine.addSystem<PhysicsSystem>(engine);
        nav = &engine.addSystem<NavSystem>(engine);
    }
    void box(const std::string& name, const vec3& pos, const vec3& size, int layer = 0) {
        auto& o = engine.createObject(name);
        o.setLayer(layer);
        o.transform().setPosition(pos);
        o.addComponent<BoxCollider>(size);
    }
    NavSystem* nav;
};

TEST_F(NavSceneTest, AnAgentWalksAroundAWallToItsGoal) {
    box("Ground", {0, -0.5f, 0}, {30, 1, 30});
    box("Wall", {0, 1.5f, 0}, {12, 3, 1});
    box("PlayerThing", {0, 1, -8}, {1, 2, 1}, 8);  // not walkable geometry: the player's layer
    ASSERT_TRUE(nav->rebuild());
    auto& walker = engine.createObject("Walker");
    walker.transform().setPosition({0, 0, -6});
    auto& agent = walker.addComponent<NavMeshAgent>();
    agent.speed = 4.f;
    ASSERT_TRUE(agent.setDestination({0, 0, 6}));
    float widest = 0;
    for (int i = 0; i < 60 * 12 && !agent.hasArrived(); ++i) {
        step();
        widest = std::max(widest, std::fabs(walker.transform().position().x));
    }
    EXPECT_TRUE(agent.hasArrived());
    EXPECT_NEAR(walker.transform().position().z, 6.f, 0.5f);
    EXPECT_GT(widest, 6.f) << "went round the wall's end";
    EXPECT_NEAR(walker.transform().forward().z, 1.f, 0.5f) << "turned to face its way";
}

TEST_F(NavSceneTest, StoppingKeepsThePathAndResumingGoesOn) {
    box("Ground", {0, -0.5f, 0}, {30, 1, 30});
    ASSERT_TRUE(nav->rebuild());
    auto& walker = engine.createObject("Walker");
    walker.transform().setPosition({-10, 0, 0});
    auto& agent = walker.addComponent<NavMeshAgent>();
    ASSERT_TRUE(agent.setDestination({10, 0, 0}));
    run(1.0);
    agent.setStopped(true);
    run(0.5);  // let it brake
    const vec3 held = walker.transform().position();
    run(1.0);
    EXPECT_NEAR(glm::length(walker.transform().position() - held), 0.f, 0.05f);
    EXPECT_TRUE(agent.hasPath());
    agent.setStopped(false);
    run(8.0);
    EXPECT_TRUE(agent.hasArrived());

    EXPECT_FALSE(agent.setDestination({500, 0, 500})) << "far off the mesh";
    walker.transform().setPosition({5, 0, 5});  // a teleport is followed, not undone
    step();
    EXPECT_NEAR(walker.transform().position().x, 5.f, 0.2f);
}

// Where a walker sent round a wall is after `seconds` of frames `dt` long, in an engine of its own,
// and how far it moved on each of the frames.
struct Walk {
    vec3 end{NAN};
    std::vector<float> moves;
};
Walk walkRoundAWall(double seconds, double dt) {
    StaticReset::resetAll();
    Engine e;
    e.prefs().openInMemory();
    e.clampFrames = false;
    e.addSystem<PhysicsSystem>(e);
    auto& nav = e.addSystem<NavSystem>(e);
    const auto box = [&](const vec3& pos, const vec3& size) {
        auto& o = e.createObject("Box");
        o.transform().setPosition(pos);
        o.addComponent<BoxCollider>(size);
    };
    box({0, -0.5f, 0}, {30, 1, 30});
    box({0, 1.5f, 0}, {12, 3, 1});
    Walk w;
    if (!nav.rebuild()) return w;
    auto& walker = e.createObject("Walker");
    walker.transform().setPosition({0, 0, -6});
    auto& agent = walker.addComponent<NavMeshAgent>();
    agent.speed = 4.f;
    if (!agent.setDestination({0, 0, 6})) return w;
    const int frames = static_cast<int>(seconds / dt + 0.5);
    for (int i = 0; i < frames; ++i) {
        const vec3 before = walker.transform().position();
        e.runFrame(dt);
        w.moves.push_back(glm::length(walker.transform().position() - before));
    }
    w.end = walker.transform().position();
    return w;
}

TEST_F(NavSceneTest, AWalkerTakesTheSameWaySmoothlyAtAnyFrameRate) {
    const Walk at60 = walkRoundAWall(2.0, 1.0 / 60.0);
    EXPECT_GT(glm::length(at60.end - vec3(0, 0, -6)), 3.f) << "walked";
    EXPECT_LT(at60.end.z, 6.f) << "still on its way";
    for (const double hz : {30.0, 120.0}) {
        const Walk w = walkRoundAWall(2.0, 1.0 / hz);
        EXPECT_NEAR(glm::length(w.end - at60.end), 0.f, 1e-3f) << hz << " frames a second";
    }
    // Once up to speed it moves on every frame, by about as much: never a frame standing still
    // and then a double step.
    ASSERT_EQ(at60.moves.size(), 120u);
    const auto [least, most] = std::minmax_element(at60.moves.begin() + 60, at60.moves.end());
    EXPECT_GT(*least, 0.5f * *most);
}

TEST_F(NavSceneTest, AStoppedWalkerStandsWhereItWasSeen) {
    box("Ground", {0, -0.5f, 0}, {30, 1, 30});
    ASSERT_TRUE(nav->rebuild());
    auto& walker = engine.createObject("Walker");
    walker.transform().setPosition({-10, 0, 0});
    auto& agent = walker.addComponent<NavMeshAgent>();
    agent.speed = 4.f;
    ASSERT_TRUE(agent.setDestination({10, 0, 0}));
    for (const int frames : {61, 62}) {  // stopped just after a step of the crowd, and between two
        agent.setStopped(false);
        step(frames);
        const vec3 seen = walker.transform().position();
        agent.setStopped(true);
        for (int i = 0; i < 5; ++i) {
            step();
            EXPECT_NEAR(glm::length(walker.transform().position() - seen), 0.f, 0.01f) << frames << ", frame " << i;
        }
    }
    agent.setStopped(false);
    run(0.5);
    EXPECT_GT(walker.transform().position().x, -3.f) << "and walks on along its path";
}

TEST_F(NavSceneTest, ScenesWithoutGroundHaveNoNavMeshAndAgentsWait) {
    EXPECT_FALSE(nav->rebuild());
    auto& walker = engine.createObject("Walker");
    auto& agent = walker.addComponent<NavMeshAgent>();
    EXPECT_FALSE(agent.setDestination({1, 0, 1}));
    step(3);
    EXPECT_EQ(walker.transform().position(), vec3(0.f));
}

}  // namespace
}  // namespace sp::test
