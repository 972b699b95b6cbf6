// The robot templates put together: what the spawner, the kit's guns and grenades and the wreck
// rely on.
#include "ActorsFixture.h"
#include "actors/Robot_Gun.h"
#include "content/prefabs/RobotPrefabs.h"
#include "mission/Enemy.h"
#include "platform/kit/KitGrenade.h"
#include "platform/nav/scene/NavComponents.h"

namespace sp::test {
namespace {

class RobotPrefabsTest : public ActorsFixture {};

TEST_F(RobotPrefabsTest, BossTakesTheSpawnersMessagesAndGunHitsAndLeavesAWreckInItsPose) {
    addPlayer(vec3(0.f, 0.9f, 40.f));
    SceneObject& spawnerObj = engine.createObject("EnemyManager");
    spawnerObj.setActive(false);
    Enemy& spawner = spawnerObj.addComponent<Enemy>();

    SceneObject* boss = engine.instantiate(bossRobotTemplate(), vec3(5.f, 0.f, 0.f), quat(1, 0, 0, 0));
    ASSERT_TRUE(boss);
    boss->sendMessage("setName", 0);
    boss->sendMessage("Set_enemyRef", Ref<Component>(&spawner));
    Robot_Destroy* health = boss->getComponent<Robot_Destroy>();
    ASSERT_TRUE(health);
    EXPECT_EQ(health->spawner(), &spawner);
    EXPECT_TRUE(boss->compareTag("Robot"));
    EXPECT_GE(boss->getComponents<Collider>().size(), 1u) << "hit boxes where the health is";
    ASSERT_TRUE(boss->getComponent<Robot_RotateTop>()->top);
    EXPECT_EQ(boss->getComponent<Robot_RotateTop>()->top->object().name(), "top");
    EXPECT_TRUE(boss->getComponent<StateAnimator>());
    EXPECT_TRUE(boss->getComponent<NavMeshAgent>());

    run(1.0);
    EXPECT_EQ(health->robot_health->text, "100");
    // A bullet of the kit's guns: the struck "Robot" object is told "ReceiveDamage".
    auto ray = physics.raycast(vec3(5.f, 2.f, 20.f), vec3(0.f, 0.f, -1.f));
    ASSERT_TRUE(ray);
    EXPECT_EQ(ray->object, boss);
    ray->object->sendMessage("ReceiveDamage", 40.f);
    step();
    EXPECT_EQ(health->robot_health->text, "60");

    Transform* top = boss->transform().find("Model/Body/top");
    ASSERT_TRUE(top);
    const quat turret = top->rotation();
    health->ReceiveDamage(60.f);
    step();
    EXPECT_EQ(spawner.TotalDied(), 1);
    SceneObject* wreck = engine.find("RobotWreck(Clone)");
    ASSERT_TRUE(wreck);
    Transform* wTop = wreck->transform().find("Model/Body/top");
    ASSERT_TRUE(wTop);
    EXPECT_GT(std::fabs(glm::dot(wTop->rotation(), turret)), 1.f - 1e-5f) << "the turret keeps its turn";
    EXPECT_NE(turret, quat(1, 0, 0, 0)) << "the turret had turned towards the player";
}

TEST_F(RobotPrefabsTest, AKitGrenadeBurstsIntoTheExplosionThatHurtsTheBoss) {
    addPlayer(vec3(0.f, 0.9f, 60.f));
    SceneObject* boss = engine.instantiate(bossRobotTemplate(), vec3(0.f), quat(1, 0, 0, 0));
    Robot_Destroy* health = boss->getComponent<Robot_Destroy>();
    health->Robot_health = 1000.f;
    step();

    SceneObject& g = engine.createObject("Grenade");
    g.transform().setPosition(vec3(2.f, 0.5f, 0.f));
    auto& grenade = g.addComponent<KitGrenade>();
    grenade.explosionTemplate = physicalExplosionTemplate();
    grenade.explode();
    ASSERT_TRUE(engine.find("PhysicalExplosion(Clone)"));
    run(0.5);
    EXPECT_FALSE(engine.find("PhysicalExplosion(Clone)")) << "lives 0.2 s";
    EXPECT_LT(health->Robot_health, 1000.f - 3.f * 2.f * 5.f) << "several frames, several boxes";
}

TEST_F(RobotPrefabsTest, InRangeTheMissionBossHitsAPlayerInTheOpenHarderThanAnySoldier) {
    struct Case {
        vec3 at;
        float share;  ///< of its shots that hit, at least
    };
    // Where it stops, a few steps further, off to one side so that the turret has to turn first, and
    // near the end of its range, where its spread misses more often.
    const Case cases[] = {{vec3(0.f, 0.9f, 12.f), 0.75f},
                          {vec3(0.f, 0.9f, 18.f), 0.75f},
                          {vec3(9.f, 0.9f, 9.f), 0.6f},
                          {vec3(0.f, 0.9f, 33.f), 0.35f}};
    for (const Case& c : cases) {
        engine.clear();
        KitPlayer& player = addPlayer(c.at);
        SceneObject* boss = engine.instantiate(missionBossTemplate(), vec3(0.f), quat(1, 0, 0, 0));
        ASSERT_TRUE(boss);
        boss->getComponent<NavMeshAgent>()->setStopped(true);  // no mesh here; it fires from where it stands
        Robot_Gun* gun = boss->getComponent<Robot_Gun>();
        SCOPED_TRACE(glm::length(c.at));
        int hits = 0;
        for (int frame = 0; frame < 8 * 60; ++frame) {
            player.hitPoints = player.maxHitPoints;  // it keeps standing there
            step();
            if (player.hitPoints < player.maxHitPoints) {
                ++hits;
                EXPECT_GE(player.maxHitPoints - player.hitPoints, 8.f) << "a hit hurts";
            }
        }
        ASSERT_GT(gun->shotsFired(), 8);
        // A boss shooting past its target never hits at all.
        EXPECT_GE(static_cast<float>(hits), c.share * static_cast<float>(gun->shotsFired()))
            << hits << " of " << gun->shotsFired() << " shots";
    }
}

}  // namespace
}  // namespace sp::test
