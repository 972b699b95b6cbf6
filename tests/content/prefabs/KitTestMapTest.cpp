// The kit test map as the game runs it (headless), and the drive commands for its enemies.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/CommandLine.h"
#include "app/Drive.h"
#include "app/DriveKit.h"
#include "app/Game.h"
#include "app/Json.h"
#include "content/scenes/KitTestMap.h"
#include "ids/GameIds.h"
#include "platform/kit/KitAidPickup.h"
#include "platform/kit/KitEnemyAI.h"
#include "platform/kit/KitEnemyHealth.h"
#include "platform/kit/KitPlayer.h"
#include "platform/nav/scene/NavComponents.h"
#include "support/EngineFixture.h"

namespace sp::test {
namespace {

class KitTestMapTest : public EngineFixture {
protected:
    KitTestMapTest() {
        Options o;
        o.headless = true;
        o.prefsPath = tempFile("prefs.sqlite");
        EXPECT_TRUE(setUpGame(engine, o, nullptr));
        registerKitTestScene(engine);
        EXPECT_TRUE(engine.loadSceneNow(ids::kKitTestScene));
    }
};

TEST_F(KitTestMapTest, RunsTenSecondsWithThePlayerFourEnemiesAndAPatrol) {
    EXPECT_EQ(engine.activeSceneName(), "KitTest");
    ASSERT_NE(NavSystem::of(engine), nullptr);
    EXPECT_TRUE(NavSystem::of(engine)->mesh().isBuilt());
    SceneObject* patrol = engine.find("Enemy2");
    ASSERT_NE(patrol, nullptr);
    // Copied before the run, because the transform itself moves along with the patrol.
    const vec3 patrolStart = patrol->transform().position();
    EXPECT_NE(patrol->getComponent<KitEnemyAI>()->route(), nullptr);

    run(10.0);
    SceneObject* player = engine.findWithTag("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_NE(player->getComponent<KitPlayer>(), nullptr);
    EXPECT_EQ(engine.findObjectsOfType<KitEnemyHealth>().size(), 4u);
    EXPECT_EQ(engine.findObjectsOfType<KitAidPickup>().size(), 2u);
    for (KitEnemyHealth* e : engine.findObjectsOfType<KitEnemyHealth>()) {
        EXPECT_TRUE(e->object().getComponent<NavMeshAgent>()->isOnNavMesh()) << e->object().name();
        EXPECT_NEAR(e->transform().position().y, 0.f, 0.3f) << e->object().name() << " stands on the ground";
    }
    // This is the straight distance from the start, not the length of the walk, so a route that
    // brought the guard back at exactly 10 s would fail.
    EXPECT_GT(glm::length(patrol->transform().position() - patrolStart), 3.f) << "the patrol walked";
    EXPECT_TRUE(logsWith("failed").empty());
}

TEST_F(KitTestMapTest, DriveListsAndHitsEnemiesThroughTheBulletPath) {
    DriveSession session(engine, 1.0 / 60.0);
    registerEnemyDriveCommands(session);
    session.handle("step");
    std::vector<KitEnemyHealth*> enemies = engine.findObjectsOfType<KitEnemyHealth>();
    ASSERT_EQ(enemies.size(), 4u);
    const std::string list = session.handle("enemies");
    for (KitEnemyHealth* e : enemies) {
        const std::string entry = "{\"id\":" + std::to_string(e->targetId()) + ",\"name\":\"" + e->object().name() +
                                  "\",\"health\":" + json::number(e->hitPoints) + ",\"position\":";
        EXPECT_NE(list.find(entry), std::string::npos) << list;
    }
    EXPECT_EQ(list.rfind("{\"ok\":true,\"enemies\":[{", 0), 0u) << list;
    EXPECT_EQ(list.find("\"boss\":true"), std::string::npos);

    KitEnemyHealth& target = *enemies[0];
    const std::string id = std::to_string(target.targetId());
    const float full = target.hitPoints;
    EXPECT_EQ(session.handle("hit " + id + " body 10"), "{\"ok\":true,\"health\":" + json::number(full - 10.f) + "}");
    EXPECT_EQ(session.handle("hit " + id + " head 10"), "{\"ok\":true,\"health\":" + json::number(full - 40.f) + "}");
    EXPECT_EQ(target.totalhits, 2);
    EXPECT_EQ(target.lastShooter.get(), &engine.findWithTag("Player")->transform()) << "the player fired it";

    for (const char* bad : {"hit", "hit 1 head", "hit x head 10", "hit 99999 head 10", "hit ID head 10", "hit 1 head -1",
                            "hit 1 head nan", "hit 1 head inf", "hit 1 head 1e9", "hit 1 head ten", "enemies now"}) {
        std::string line = bad;
        if (const auto at = line.find(" 1 "); at != std::string::npos) line.replace(at, 3, " " + id + " ");
        const std::string answer = session.handle(line);
        EXPECT_EQ(answer.rfind("{\"ok\":false,\"error\":", 0), 0u) << line << " -> " << answer;
    }
    EXPECT_EQ(session.handle("hit " + id + " leg 10").rfind("{\"ok\":false", 0), 0u);
    EXPECT_EQ(target.totalhits, 2) << "refused hits change nothing";

    EXPECT_EQ(session.handle("hit " + id + " head 1000").rfind("{\"ok\":true,\"health\":-", 0), 0u);
    const std::string after = session.handle("enemies");
    EXPECT_EQ(after.find("\"id\":" + id + ","), std::string::npos) << "the dead are not listed";
    EXPECT_EQ(session.handle("hit " + id + " head 10").rfind("{\"ok\":false", 0), 0u);
    EXPECT_NE(after.find("\"id\":" + std::to_string(enemies[1]->targetId()) + ","), std::string::npos)
        << "the others keep their ids";
}

}  // namespace
}  // namespace sp::test
