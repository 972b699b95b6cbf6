// What a mission builds at its load, behind the loading card: every soldier tier, the boss and its
// wreck, the damage marker, a grenade and the aid box are made from art the load already holds, so a
// spawn in play models nothing and looks up no sound or picture.
#include <gtest/gtest.h>

#include <ostream>

#include "actors/DamageIndicator.h"
#include "actors/HealthManager.h"
#include "actors/Robot_Destroy.h"
#include "app/CommandLine.h"
#include "app/Game.h"
#include "content/prefabs/Assets.h"
#include "content/scenes/MissionMaps.h"
#include "ids/GameIds.h"
#include "mission/Enemy.h"
#include "platform/kit/KitWeaponGrenades.h"
#include "support/DriveProcess.h"
#include "support/EngineFixture.h"

namespace sp {
void PrintTo(const ArtAsks& a, std::ostream* os) {
    *os << a.meshes << " meshes, " << a.sounds << " sounds, " << a.pictures << " pictures";
}
}  // namespace sp

namespace sp::test {
namespace {

struct WarmCase {
    int scene;
    const char* name;
    int robotLevel;
};
void PrintTo(const WarmCase& c, std::ostream* os) { *os << c.name; }

class MissionWarmUpTest : public EngineFixture, public ::testing::WithParamInterface<WarmCase> {
protected:
    MissionWarmUpTest() {
        Options o;
        o.headless = true;
        o.prefsPath = dir.file("prefs.sqlite");
        EXPECT_TRUE(setUpGame(engine, o, nullptr));
    }
    TempDir dir;
};

TEST_P(MissionWarmUpTest, SpawningEveryEnemyAndTheBossBuildsNoArt) {
    const WarmCase c = GetParam();
    engine.prefs().setInt("currentLevel", c.robotLevel);
    engine.prefs().setInt("RoboScene" + std::to_string(c.robotLevel), 1);
    ASSERT_TRUE(engine.loadSceneNow(c.scene));
    step(2);
    Enemy* spawner = Enemy::Instance();
    SceneObject* player = engine.findWithTag("Player");
    ASSERT_NE(spawner, nullptr);
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(engine.findObjectsOfType<Robot_Destroy>().empty()) << "the boss is made by the spawner, not the load";
    const ArtAsks loaded = artAsksSoFar();

    const vec3 at = player->transform().position() + vec3(0.f, 0.f, 12.f);
    for (const Template* soldier : {&spawner->EasyEnemy, &spawner->MediumEnemy, &spawner->HardEnemy}) {
        SceneObject* e = engine.instantiate(*soldier, at, quat(1.f, 0.f, 0.f, 0.f));
        ASSERT_NE(e, nullptr) << soldier->name;
        DamageIndicator* marker = e->getComponent<DamageIndicator>();
        ASSERT_NE(marker, nullptr) << soldier->name;
        marker->ShowDamageEffect(e->transform());
        EXPECT_NE(marker->marker(), nullptr) << soldier->name;
    }
    KitWeaponGrenades* grenades = player->getComponentInChildren<KitWeaponGrenades>(true);
    ASSERT_NE(grenades, nullptr);
    EXPECT_NE(engine.instantiate(grenades->grenadeTemplate, at, quat(1.f, 0.f, 0.f, 0.f)), nullptr);
    HealthManager* aid = player->getComponent<HealthManager>();
    ASSERT_NE(aid, nullptr);
    EXPECT_NE(engine.instantiate(aid->healthAid, at, quat(1.f, 0.f, 0.f, 0.f)), nullptr);
    SceneObject* bossObject = engine.instantiate(spawner->BossEnemy, at + vec3(0.f, 0.f, 20.f), quat(1.f, 0.f, 0.f, 0.f));
    ASSERT_NE(bossObject, nullptr);
    step(10);
    Robot_Destroy* boss = bossObject->getComponent<Robot_Destroy>();
    ASSERT_NE(boss, nullptr);
    boss->ReceiveDamage(boss->Robot_health + 1.f);
    step(2);
    EXPECT_NE(engine.find("RobotWreck(Clone)"), nullptr) << "the boss fell and left its wreck";
    step(30);
    EXPECT_EQ(artAsksSoFar(), loaded);
}

INSTANTIATE_TEST_SUITE_P(Maps, MissionWarmUpTest,
                         ::testing::Values(WarmCase{ids::kMissionCompoundScene, "Compound", 9},
                                           WarmCase{ids::kMissionYardScene, "Yard", 19}),
                         [](const ::testing::TestParamInfo<WarmCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace sp::test
