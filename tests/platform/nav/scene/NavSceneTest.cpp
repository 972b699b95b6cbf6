// Agents walk their objects over the nav mesh built from the scene's static colliders.
#include <gtest/gtest.h>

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
