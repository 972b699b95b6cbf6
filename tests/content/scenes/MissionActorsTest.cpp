// The mission actors as both maps place them (headless): aid boxes on the player, damage markers on
// the soldiers, the game's own look pad in place of the kit's, guards on their rounds, and the boss
// robot that closes a robot level.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <set>
#include <string>

#include "actors/Actors.h"
#include "actors/Robot_Destroy.h"
#include "app/CommandLine.h"
#include "app/Game.h"
#include "content/art/Models.h"
#include "content/prefabs/RobotPrefabs.h"
#include "content/scenes/MissionMaps.h"
#include "ids/GameIds.h"
#include "mission/Constants.h"
#include "mission/Enemy.h"
#include "platform/anim/scene/AnimationComponents.h"
#include "platform/kit/KitAidPickup.h"
#include "platform/kit/KitEnemyAttack.h"
#include "platform/kit/KitEnemyHealth.h"
#include "platform/kit/KitGrenade.h"
#include "platform/kit/KitGun.h"
#include "platform/kit/KitLookInput.h"
#include "platform/kit/KitPlayer.h"
#include "platform/kit/KitTarget.h"
#include "platform/kit/KitTouchControls.h"
#include "platform/kit/KitWeaponGrenades.h"
#include "platform/nav/scene/NavComponents.h"
#include "platform/options/Settings.h"
#include "platform/render/scene/RenderComponents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Ui.h"
#include "support/EngineFixture.h"

namespace sp::test {
namespace {

struct MapCase {
    int index;
    const char* name;
    int robotLevel;  ///< a level of this map that ends with the boss
};
const MapCase kMaps[] = {{ids::kMissionCompoundScene, ids::kMissionCompoundSceneName, 8},
                         {ids::kMissionYardScene, ids::kMissionYardSceneName, 18}};

vec4 meanColour(const MeshData& m) {
    vec4 sum(0.f);
    for (const vec4& c : m.colors) sum += c;
    return m.colors.empty() ? vec4(1.f) : sum / static_cast<float>(m.colors.size());
}

class MissionActorsTest : public EngineFixture, public ::testing::WithParamInterface<MapCase> {
protected:
    MissionActorsTest() {
        Options o;
        o.headless = true;
        o.prefsPath = tempFile("prefs.sqlite");
        EXPECT_TRUE(setUpGame(engine, o, nullptr));
    }
    void load(int level, bool robots = false) {
        engine.prefs().setInt("currentLevel", level);
        engine.prefs().setInt("RoboScene" + std::to_string(level), robots ? 1 : 0);
        ASSERT_TRUE(engine.loadSceneNow(GetParam().index));
    }
    SceneObject& player() { return *engine.findWithTag("Player"); }
    std::vector<KitTarget*> liveTargets() const {
        std::vector<KitTarget*> out;
        for (KitTarget* t : engine.findObjectsOfType<KitTarget>())
            if (t->targetAlive()) out.push_back(t);
        return out;
    }
    /// Shoots each soldier on the poll after it was first seen, when its wave is complete (a kill
    /// while a wave still fills brings one more into it), keeping the player up, until the boss
    /// comes; it, or nullptr when it never came.
    KitTarget* shootSoldiersUntilTheBossComes(std::set<int>& seen, std::set<int>& killed) {
        KitPlayer& kp = *player().getComponent<KitPlayer>();
        for (int tick = 0; tick < 1200; ++tick) {
            kp.hitPoints = kp.maxHitPoints;
            for (KitTarget* t : liveTargets()) {
                if (t->targetIsBoss()) return t;
                if (seen.insert(t->targetId()).second) continue;
                EXPECT_TRUE(hit(*t, 1000.f));
                killed.insert(t->targetId());
            }
            run(0.1);
        }
        return nullptr;
    }
    static bool hit(KitTarget& t, float damage) {
        KitHit h;
        h.damage = damage;
        h.fromPlayer = true;
        h.point = t.targetPosition();
        return t.targetHit(t.targetIsBoss() ? "body" : "head", h);
    }
};

TEST_P(MissionActorsTest, ThePlayersGrenadesBurstIntoTheExplosionAreaThatHurtsTheBoss) {
    load(1);
    KitWeaponGrenades* grenades = player().getComponentInChildren<KitWeaponGrenades>(true);
    ASSERT_NE(grenades, nullptr);
    // Stands at z 40, one metre from where the grenade is put, and away from the fight of the map
    // itself.
    SceneObject* boss = engine.instantiate(bossRobotTemplate(), vec3(0, 0, 40), quat(1, 0, 0, 0));
    ASSERT_NE(boss, nullptr);
    // A Ref and not a bare pointer, because the blast may destroy the robot; the last check then
    // finds it empty and counts that as a hit too.
    Ref<Robot_Destroy> robot = boss->getComponent<Robot_Destroy>();
    ASSERT_TRUE(robot);
    const float before = robot->Robot_health;
    // A grenade made from the player's own template, lying at the robot's feet.
    SceneObject* g = engine.instantiate(grenades->grenadeTemplate, vec3(0, 0.5f, 39), quat(1, 0, 0, 0));
    ASSERT_NE(g, nullptr);
    KitGrenade* grenade = g->getComponent<KitGrenade>();
    ASSERT_NE(grenade, nullptr);
    EXPECT_TRUE(static_cast<bool>(grenade->explosionTemplate));
    // Waits out the fuse and leaves half a second for the explosion to act.
    run(grenade->fuse + 0.5);
    EXPECT_TRUE(!robot || robot->Robot_health < before) << "the blast reached the robot";
}

// The boss the loading tip promises ("throw a grenade at the big robot's feet"), as the spawner
// brings it on: one grenade bursting within a metre of its feet leaves it standing, the second
// one fells it, and the starter pistol needs more than a magazine.
TEST_P(MissionActorsTest, TheBossOutlastsOneGrenadeAtItsFeetButNotTwo) {
    load(GetParam().robotLevel, true);
    player().getComponent<KitPlayer>()->godMode = true;
    const Template& bossTemplate = engine.find("EnemyManager")->getComponent<Enemy>()->BossEnemy;
    KitWeaponGrenades* grenades = player().getComponentInChildren<KitWeaponGrenades>(true);
    ASSERT_NE(grenades, nullptr);
    auto burstAt = [&](const vec3& at) {
        SceneObject* g = engine.instantiate(grenades->grenadeTemplate, at, quat(1, 0, 0, 0));
        ASSERT_NE(g, nullptr);
        g->getComponent<KitGrenade>()->explode();
    };
    const vec3 feet(0.f, 0.f, 40.f);
    for (const vec3 off : {vec3(0.f), vec3(1.f, 0.f, 0.f), vec3(0.f, 0.f, -1.f), vec3(-0.7f, 0.f, 0.7f)}) {
        SCOPED_TRACE(off.x * 10.f + off.z);
        SceneObject* boss = engine.instantiate(bossTemplate, feet, quat(1, 0, 0, 0));
        ASSERT_NE(boss, nullptr);
        Ref<Robot_Destroy> robot = boss->getComponent<Robot_Destroy>();
        step();
        const float full = robot->Robot_health;
        burstAt(robot->transform().position() + off + vec3(0.f, 0.06f, 0.f));
        run(0.5);
        ASSERT_TRUE(robot) << "one grenade at its feet leaves it standing";
        EXPECT_LE(robot->Robot_health, 0.5f * full) << "the grenade is the weapon for it";
        burstAt(robot->transform().position() + off + vec3(0.f, 0.06f, 0.f));
        run(0.5);
        EXPECT_FALSE(robot) << "the second one fells it";
        if (robot) engine.destroy(robot->object());
        step();
    }
}

TEST_P(MissionActorsTest, TheBossStandsFourteenHitsOfTheStarterPistol) {
    load(GetParam().robotLevel, true);
    player().getComponent<KitPlayer>()->godMode = true;
    SceneObject* boss = engine.instantiate(engine.find("EnemyManager")->getComponent<Enemy>()->BossEnemy, vec3(0, 0, 40),
                                           quat(1, 0, 0, 0));
    ASSERT_NE(boss, nullptr);
    Ref<Robot_Destroy> robot = boss->getComponent<Robot_Destroy>();
    int hits = 0;
    // What a bullet of the gun does to a "Robot" collider it strikes.
    for (; robot && hits < 40; ++hits) {
        boss->sendMessage("ReceiveDamage", kitGunStats(0).damage);
        step();
        if (hits + 1 == 14) {
            ASSERT_TRUE(robot) << "standing after 14 hits";
        }
    }
    EXPECT_FALSE(robot);
    EXPECT_GE(hits, 15);
    EXPECT_LE(hits, 20) << "but it does fall to the pistol";
}

TEST_P(MissionActorsTest, AnOpenDialogGivesTheMouseBackEvenWhileTheGameRunsOn) {
    load(1);
    KitLookInput* look = player().getComponentInChildren<KitLookInput>(true);
    ASSERT_NE(look, nullptr);
    // The capture flag is read after the game has stepped, here and after each change of the
    // dialog, since it is updated while the game runs.
    step(2);
    EXPECT_TRUE(look->captureMouse);
    SceneObject* dialog = engine.findAny("game_over_dialog");
    ASSERT_NE(dialog, nullptr);
    dialog->setActive(true);  // as after a win: the time scale stays 1
    step(2);
    EXPECT_FALSE(look->captureMouse);
    dialog->setActive(false);
    step(2);
    EXPECT_TRUE(look->captureMouse);
}

TEST_P(MissionActorsTest, AidSpotsAreWiredToThePlayerAndFillWhenItIsHurt) {
    load(1);
    HealthManager* aid = player().getComponent<HealthManager>();
    ASSERT_NE(aid, nullptr);
    ASSERT_GE(aid->boxPositions.size(), 3u);
    for (size_t i = 0; i < aid->boxPositions.size(); ++i) {
        ASSERT_TRUE(aid->boxPositions[i]);
        EXPECT_EQ(&aid->boxPositions[i]->object(), engine.findAny("boxPositions" + std::to_string(i)));
    }
    ASSERT_TRUE(static_cast<bool>(aid->healthAid));
    KitPlayer& kp = *player().getComponent<KitPlayer>();
    EXPECT_GT(aid->healththreshold, 0);
    EXPECT_LT(static_cast<float>(aid->healththreshold), kp.maxHitPoints);

    // The spots stand on walkable ground, so the player can reach every box.
    NavSystem* nav = NavSystem::of(engine);
    ASSERT_TRUE(nav && nav->mesh().isBuilt());
    for (const Ref<Transform>& spot : aid->boxPositions) {
        const vec3 at = spot->position();
        const auto onMesh = nav->mesh().nearestPoint(at);
        ASSERT_TRUE(onMesh.has_value()) << spot->object().name();
        EXPECT_LT(glm::length(vec2(onMesh->x - at.x, onMesh->z - at.z)), 0.5f)
            << spot->object().name() << " is free ground";
        EXPECT_TRUE(nav->mesh().findPath(player().transform().position(), at).found) << spot->object().name();
    }

    step();
    EXPECT_TRUE(engine.findObjectsOfType<KitAidPickup>().empty());
    kp.hitPoints = static_cast<float>(aid->healththreshold) - 5.f;
    step();
    const auto boxes = engine.findObjectsOfType<KitAidPickup>();
    ASSERT_EQ(boxes.size(), aid->boxPositions.size());
    for (KitAidPickup* b : boxes) EXPECT_EQ(b->healtmanager.get(), aid);
}

TEST_P(MissionActorsTest, SoldiersFromTheSpawnerCarryADamageMarkerForTheHud) {
    load(1);
    EXPECT_TRUE(static_cast<bool>(engine.find("EnemyManager")->getComponent<Enemy>()->BossEnemy));
    run(8.0);  // the banner, then the first wave
    const auto soldiers = engine.findObjectsOfType<KitEnemyHealth>();
    ASSERT_FALSE(soldiers.empty());
    for (KitEnemyHealth* s : soldiers) {
        auto* marker = s->object().getComponent<DamageIndicator>();
        ASSERT_NE(marker, nullptr) << s->object().name();
        EXPECT_TRUE(static_cast<bool>(marker->damageIndicatorEffect));
        auto* attack = s->object().getComponent<KitEnemyAttack>();
        ASSERT_NE(attack, nullptr);
        EXPECT_EQ(attack->damageIndicator.get(), marker) << "the attack finds the marker it raises";
    }
    // A shot from one of them puts a marker on the HUD canvas.
    DamageIndicator& first = *soldiers.front()->object().getComponent<DamageIndicator>();
    // Raised by hand instead of waiting for a soldier to shoot, so the test does not depend on aim
    // or timing.
    first.ShowDamageEffect(soldiers.front()->transform());
    ASSERT_NE(first.marker(), nullptr);
    EXPECT_EQ(first.marker()->transform().parent(), &engine.find("Canvas")->transform());
    // The missing first letter lets the search match both Error and error.
    EXPECT_TRUE(logsWith("rror").empty());
}

TEST_P(MissionActorsTest, TheLookPadTakesOverFromTheKitsOwnUnderTheButtons) {
    load(1);
    SceneObject* areaObj = engine.findAny("toucharea");
    ASSERT_NE(areaObj, nullptr);
    auto* pad = areaObj->getComponent<CameraScroller>();
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->toucharea.get(), areaObj->getComponent<ui::RectTransform>());
    // The pad must drive the very look input that the player carries, not another instance.
    EXPECT_EQ(pad->lookinput.get(), player().getComponentInChildren<KitLookInput>(true));
    SceneObject* sliderObj = engine.findAny("touchSenstivityslider");
    ASSERT_NE(sliderObj, nullptr);
    EXPECT_EQ(pad->touchSenstivityslider.get(), sliderObj->getComponent<ui::Slider>());
    EXPECT_FALSE(sliderObj->activeInHierarchy()) << "the look speed is set in the settings, off the look zone";
    ui::Slider& slider = *pad->touchSenstivityslider;
    EXPECT_GT(slider.minValue(), 0.f) << "the value divides the drag";
    EXPECT_GT(slider.maxValue(), slider.minValue());

    auto* kit = player().getComponentInChildren<KitTouchControls>(true);
    ASSERT_NE(kit, nullptr);
    EXPECT_FALSE(kit->lookPadEnabled()) << "one drag must not turn the view twice";
    // Drawn before the buttons, so they are in front and keep their presses.
    SceneObject* buttons = engine.findAny("TouchControls");
    ASSERT_NE(buttons, nullptr);
    ASSERT_EQ(buttons->transform().parent(), areaObj->transform().parent());
    // Siblings are drawn in index order, so the lower index puts the pad behind the buttons.
    EXPECT_LT(areaObj->transform().siblingIndex(), buttons->transform().siblingIndex());

    step();
    // The parent's rectangle stands in for the whole screen, so the checks hold at any resolution:
    // with a width of 1280 the pad would start at 640.
    const Rect screen = areaObj->transform().parent()->object().getComponent<ui::RectTransform>()->screenRect();
    const Rect area = pad->toucharea->screenRect();
    EXPECT_NEAR(area.x, screen.x + screen.w * 0.5f, 1.f) << "the right half";
    EXPECT_NEAR(area.right(), screen.right(), 1.f);
    EXPECT_NEAR(area.h, screen.h, 1.f);

    // The slider and the touch look speed are one value, whichever side changes.
    EXPECT_FLOAT_EQ(slider.value(), 3.f);
    // The two values run opposite ways and their product stays 300: a setting of 200 puts the
    // slider at 1.5, and a slider at 6 stores 50.
    Settings(engine).set(opt::kLookTouchX, 200);
    step();
    EXPECT_FLOAT_EQ(slider.value(), 1.5f);
    slider.setValue(6.f);
    step();
    EXPECT_EQ(engine.prefs().getInt(opt::kLookTouchX.key), 50);
    // The stored value must not push the slider off the position it was just given.
    EXPECT_FLOAT_EQ(slider.value(), 6.f);
}

TEST_P(MissionActorsTest, TheFireButtonTurnsTheViewBesideTheMissionsLookPad) {
    // Both options are set before the map loads, so they are in force from its first frame.
    Settings(engine).setFlag(opt::kSlowTouch, false);
    Settings(engine).setFlag(opt::kFireTouch, false);
    load(1);
    // Queues a single event and steps once, so each touch phase is handled in a frame of its own.
    auto touch = [&](InputEvent::Kind k, int id, vec2 at) {
        InputEvent e{k};
        e.index = id;
        e.value = at;
        engine.input().queue(e);
        step();
    };
    touch(InputEvent::Kind::TouchDown, 1, vec2(20.f));  // a touch screen: the controls show
    touch(InputEvent::Kind::TouchUp, 1, vec2(20.f));
    step();
    SceneObject* fireObj = engine.findAny("FireButton");
    ASSERT_NE(fireObj, nullptr);
    ASSERT_TRUE(fireObj->activeInHierarchy());
    // Read only after the first tap, when the controls are known to be showing.
    const vec2 fire = fireObj->getComponent<ui::RectTransform>()->screenCenter();
    const float yaw0 = player().transform().eulerAngles().y;
    touch(InputEvent::Kind::TouchDown, 2, fire);
    touch(InputEvent::Kind::TouchMove, 2, fire + vec2(-60.f, 0.f));
    // Two more frames with the finger still down give the drag time to reach the view.
    step(2);
    touch(InputEvent::Kind::TouchUp, 2, fire + vec2(-60.f, 0.f));
    // deltaAngle takes the short way round: turning from 1 to 357 degrees counts as -4, where
    // plain subtraction would give 356.
    EXPECT_LT(deltaAngle(yaw0, player().transform().eulerAngles().y), -2.f) << "dragging the held fire button turns left";
}

TEST_P(MissionActorsTest, GuardsWalkTheirRoundsOnTheMesh) {
    load(1);
    const auto walkers = engine.findObjectsOfType<Petroling>();
    ASSERT_GE(walkers.size(), 2u);
    NavSystem* nav = NavSystem::of(engine);
    ASSERT_TRUE(nav && nav->mesh().isBuilt());
    std::vector<vec3> starts;
    for (Petroling* w : walkers) {
        ASSERT_GE(w->petrolpoints.size(), 3u) << w->object().name();
        for (const Ref<Transform>& p : w->petrolpoints) {
            ASSERT_TRUE(p);
            const auto onMesh = nav->mesh().nearestPoint(p->position());
            ASSERT_TRUE(onMesh.has_value());
            EXPECT_LT(glm::length(vec2(onMesh->x - p->position().x, onMesh->z - p->position().z)), 0.5f)
                << w->object().name() << " " << p->object().name() << " is free ground";
        }
        EXPECT_EQ(w->object().getComponent<KitEnemyHealth>(), nullptr) << "figures, not enemies";
        starts.push_back(w->transform().position());

        // Nor do they look like one: no rifle, and a torso of other colours than any soldier's.
        EXPECT_EQ(w->transform().find("Hips/Spine/Gun"), nullptr) << w->object().name();
        Transform* torso = w->transform().find("Hips/Spine");
        ASSERT_NE(torso, nullptr);
        MeshRenderer* r = torso->object().getComponent<MeshRenderer>();
        ASSERT_TRUE(r && r->mesh);
        for (int tier = 0; tier < 3; ++tier) {
            const ModelPart soldier = soldierModel(tier);
            const ModelPart* spine = findPart(soldier, "Spine");
            ASSERT_TRUE(spine && spine->mesh);
            EXPECT_GT(glm::length(vec3(meanColour(*r->mesh) - meanColour(*spine->mesh))), 0.25f)
                << w->object().name() << " beside soldier tier " << tier;
        }
    }
    run(6.0);
    for (size_t i = 0; i < walkers.size(); ++i) {
        Petroling& w = *walkers[i];
        EXPECT_GT(glm::length(w.transform().position() - starts[i]), 3.f) << w.object().name() << " walks";
        EXPECT_TRUE(w.object().getComponent<Animation>()->isPlaying("walk")) << w.object().name();
        EXPECT_TRUE(w.object().getComponent<NavMeshAgent>()->isOnNavMesh()) << w.object().name();
    }
}

TEST_P(MissionActorsTest, ARobotLevelEndsWithTheBossAndIsWonWhenItFalls) {
    const int level = GetParam().robotLevel;
    load(level, true);
    // The player stays up through the fight; this is about the order of things, not the aim.
    KitPlayer& kp = *player().getComponent<KitPlayer>();
    std::set<int> seen, soldiersKilled;
    KitTarget* boss = shootSoldiersUntilTheBossComes(seen, soldiersKilled);
    ASSERT_NE(boss, nullptr) << "the boss came";
    EXPECT_EQ(soldiersKilled.size(), 6u) << "after the last wave";
    EXPECT_NE(boss->object().getComponent<Robot_Destroy>(), nullptr);
    EXPECT_EQ(engine.find("text_kill")->getComponent<ui::Text>()->text, "6 / 7");
    EXPECT_FALSE(engine.findAny("game_over_dialog")->activeSelf());

    const int score = engine.prefs().getInt("Score");
    Ref<SceneObject> bossObj(&boss->object());
    for (int i = 0; i < 200 && bossObj; ++i) {
        kp.hitPoints = kp.maxHitPoints;
        if (KitTarget* t = bossObj->getComponent<Robot_Destroy>(); t && t->targetAlive()) hit(*t, 100.f);
        step();
    }
    EXPECT_FALSE(bossObj) << "the boss is gone";
    EXPECT_NE(engine.findAny("RobotWreck(Clone)"), nullptr);
    EXPECT_EQ(engine.prefs().getInt("Score"), score + 1);
    step(2);
    EXPECT_EQ(engine.find("text_kill")->getComponent<ui::Text>()->text, "7 / 7");
    EXPECT_FALSE(engine.findAny("game_over_dialog")->activeSelf()) << "the win waits 3 s";
    run(3.2);
    EXPECT_TRUE(engine.findAny("game_over_dialog")->activeSelf());
    EXPECT_EQ(engine.prefs().getInt("levels" + std::to_string(level + 1)), 1);
}

TEST_P(MissionActorsTest, ARobotLevelIsNotWonBeforeItsBossFallsWhateverTheCount) {
    const int level = GetParam().robotLevel;
    load(level, true);
    KitPlayer& kp = *player().getComponent<KitPlayer>();
    kp.godMode = true;
    // The first soldier falls on the frame it comes, while its wave still fills: one more comes in
    // its place, and the soldiers alone bring the count to the target.
    KitTarget* first = nullptr;
    for (int frame = 0; frame < 1200 && !first; ++frame) {
        step();
        const auto live = liveTargets();
        if (!live.empty()) first = live.front();
    }
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(hit(*first, 1000.f));
    std::set<int> seen{first->targetId()}, soldiersKilled{first->targetId()};
    KitTarget* boss = shootSoldiersUntilTheBossComes(seen, soldiersKilled);
    EXPECT_EQ(soldiersKilled.size(), 7u);
    ASSERT_NE(boss, nullptr) << "the boss still comes after the last wave";
    EXPECT_EQ(engine.find("text_kill")->getComponent<ui::Text>()->text, "7 / 7");
    run(3.5);
    EXPECT_FALSE(Constants::isgameover);
    EXPECT_FALSE(engine.findAny("game_over_dialog")->activeSelf()) << "not won with the boss standing";

    Ref<SceneObject> bossObj(&boss->object());
    for (int i = 0; i < 200 && bossObj; ++i) {
        if (KitTarget* t = bossObj->getComponent<Robot_Destroy>(); t && t->targetAlive()) hit(*t, 100.f);
        step();
    }
    ASSERT_FALSE(bossObj);
    step(2);
    EXPECT_EQ(engine.find("text_kill")->getComponent<ui::Text>()->text, "8 / 7") << "the kills as counted";
    run(3.2);
    EXPECT_TRUE(engine.findAny("game_over_dialog")->activeSelf());
    EXPECT_EQ(engine.prefs().getInt("levels" + std::to_string(level + 1)), 1);
}

TEST_P(MissionActorsTest, TheWaveThatWinsIsLoggedLikeTheOthers) {
    const int level = GetParam().robotLevel - 2;  // three waves of two, no boss
    load(level);
    KitPlayer& kp = *player().getComponent<KitPlayer>();
    std::set<int> seen;
    for (int tick = 0; tick < 1200 && !Constants::isgameover; ++tick) {
        kp.hitPoints = kp.maxHitPoints;
        // Same rule as in the boss test: a first sighting is only recorded, and the shot follows
        // on the next poll.
        for (KitTarget* t : liveTargets())
            if (!seen.insert(t->targetId()).second) hit(*t, 1000.f);
        run(0.1);
    }
    ASSERT_TRUE(Constants::isgameover) << "won";
    // Comparing the whole list fixes number, order and wording: a missing last wave or a line
    // logged twice would both fail.
    EXPECT_EQ(logsWith("  3"), (std::vector<std::string>{"1  3", "2  3", "3  3"}));
}

// The scene name becomes the suffix of the test name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Maps, MissionActorsTest, ::testing::ValuesIn(kMaps),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sp::test
