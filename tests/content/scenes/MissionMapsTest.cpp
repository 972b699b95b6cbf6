// Both mission maps as the game loads them (headless): their HUD and dialogs, spawn points, nav
// mesh, player and the mission controller wired to them, and a first wave that fights on the mesh.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <set>
#include <string>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "content/scenes/MissionHud.h"
#include "content/scenes/MissionMaps.h"
#include "ids/GameIds.h"
#include "mission/Enemy.h"
#include "mission/GameManager.h"
#include "platform/anim/scene/AnimationComponents.h"
#include "platform/kit/KitEnemyHealth.h"
#include "platform/kit/KitPatrolRoute.h"
#include "platform/kit/KitPlayer.h"
#include "platform/nav/scene/NavComponents.h"
#include "platform/ui/Ui.h"
#include "support/EngineFixture.h"

namespace sp::test {
namespace {

struct MapCase {
    int index;
    const char* name;
};
const MapCase kMaps[] = {{ids::kMissionCompoundScene, ids::kMissionCompoundSceneName},
                         {ids::kMissionYardScene, ids::kMissionYardSceneName}};

class MissionMapTest : public EngineFixture, public ::testing::WithParamInterface<MapCase> {
protected:
    MissionMapTest() {
        Options o;
        o.headless = true;
        o.prefsPath = tempFile("prefs.sqlite");
        EXPECT_TRUE(setUpGame(engine, o, nullptr));
    }
    void load(int level) {
        engine.prefs().setInt("currentLevel", level);
        ASSERT_TRUE(engine.loadSceneNow(GetParam().index));
    }
    SceneObject& named(const std::string& name) {
        SceneObject* o = engine.findAny(name);
        if (!o) ADD_FAILURE() << "no object " << name;
        static SceneObject* none = nullptr;
        return o ? *o : *none;
    }
    Enemy& spawner() {
        Enemy* s = engine.find("EnemyManager")->getComponent<Enemy>();
        EXPECT_NE(s, nullptr);
        return *s;
    }
};

TEST_P(MissionMapTest, BuildsWithEveryObjectTheControllerRefersTo) {
    load(1);
    EXPECT_EQ(engine.activeSceneName(), GetParam().name);
    // Found by name at run time, or named after the field that refers to them.
    const char* names[] = {"EnemyManager",
                           "TimerText",
                           "EffectsPanal",
                           "Canvas",
                           "text_kill",
                           "Pause_button",
                           "waveIndicator",
                           "rewardedDialog",
                           "GiveReward",
                           "game_pause_dialog",
                           "Resume_button",
                           "Mainmenu_pause",
                           "Restart_gamepause",
                           "game_over_dialog",
                           "game_over_dialog_image",
                           "game_overTimer",
                           "game_overHeadShot",
                           "game_overTotolKill",
                           "game_overReward",
                           "Restart_gameOver",
                           "Mainmenu_gameover",
                           "Next_button",
                           "PatrolRoute",
                           "Player"};
    for (const char* n : names) EXPECT_NE(engine.findAny(n), nullptr) << n;
    EXPECT_EQ(engine.findObjectsOfType<GameManager>().size(), 1u);
    EXPECT_EQ(engine.findObjectsOfType<Enemy>().size(), 1u);

    GameManager* gm = engine.find("EnemyManager")->getComponent<GameManager>();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(&gm->text_kill->object(), engine.findAny("text_kill"));
    EXPECT_EQ(&gm->Next_button->object(), engine.findAny("Next_button"));
    EXPECT_EQ(gm->game_over_dialog.get(), engine.findAny("game_over_dialog"));
    EXPECT_EQ(gm->game_over_dialog_image.get(), engine.findAny("game_over_dialog_image"));
    EXPECT_FALSE(gm->levelFailedImage.empty());
    EXPECT_FALSE(gm->ninecoinsImage.empty());
    EXPECT_FALSE(gm->headshotImg.empty());
    EXPECT_NE(gm->button_clicksound, nullptr);
    EXPECT_TRUE(static_cast<bool>(gm->effectImage));

    Enemy& s = spawner();
    EXPECT_TRUE(static_cast<bool>(s.EasyEnemy) && static_cast<bool>(s.MediumEnemy) && static_cast<bool>(s.HardEnemy));
    EXPECT_TRUE(static_cast<bool>(s.BossEnemy));
    EXPECT_EQ(s.patrolRoute.get(), engine.find("PatrolRoute")->getComponent<KitPatrolRoute>());
    EXPECT_GE(s.patrolRoute->count(), 4);
    EXPECT_TRUE(logsWith("rror").empty());
}

TEST_P(MissionMapTest, DialogsStartClosedWithTheChildLayoutTheControllerUses) {
    load(1);
    for (const char* d : {"rewardedDialog", "game_pause_dialog", "game_over_dialog"})
        EXPECT_FALSE(named(d).activeSelf()) << d;
    // The checks below go by child position, so reordering or inserting children of this dialog
    // breaks them even when every object is still present.
    Transform& over = named("game_over_dialog").transform();
    ASSERT_GE(over.childCount(), 3);
    EXPECT_EQ(&over.child(1)->child(0)->object(), engine.findAny("Next_button")) << "hidden after the last level";
    EXPECT_EQ(over.child(2)->child(0)->object().name(), "Stars") << "hidden after a loss";
    for (const char* b : {"Restart_gameOver", "Mainmenu_gameover"})
        EXPECT_TRUE(named(b).transform().isChildOf(over)) << b;

    Transform& offer = named("rewardedDialog").transform();
    ASSERT_GE(offer.childCount(), 2);
    // The countdown ring must be the second child of the offer dialog and carry its Image
    // directly, not on a deeper child.
    ui::Image* ring = offer.child(1)->object().getComponent<ui::Image>();
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->fillMethod, ui::FillMethod::Radial360);
    EXPECT_EQ(ring->fillAmount, 0.f) << "a full countdown from an empty ring";

    // The banner's text must be its first child, so a background added in front of it would fail
    // here.
    Transform& banner = named("waveIndicator").transform();
    ASSERT_GE(banner.childCount(), 1);
    EXPECT_NE(banner.child(0)->object().getComponent<ui::Text>(), nullptr);
    EXPECT_EQ(banner.object().getComponent<ui::RectTransform>()->anchoredPosition, vec2(-900.f, 0.f))
        << "waits off screen where the controller puts it back";
}

TEST_P(MissionMapTest, SpawnPointsAreReachableAndSomeAreFarFromThePlayer) {
    load(1);
    NavSystem* nav = NavSystem::of(engine);
    ASSERT_NE(nav, nullptr);
    ASSERT_TRUE(nav->mesh().isBuilt());
    const Enemy& s = spawner();
    ASSERT_GE(s.positions.size(), 8u);
    const vec3 player = engine.findWithTag("Player")->transform().position();
    // Counts the spawn points at least 25 units from the player's start, so that the map is known
    // to offer distant ones and not just close ones.
    int far = 0;
    for (const Ref<Transform>& p : s.positions) {
        ASSERT_TRUE(p);
        const vec3 at = p->position();
        if (glm::length(at - player) >= 25.f) ++far;
        // Gives the closest point on the mesh, which can lie well away from the spawn point, so
        // finding one is not enough and the distance is checked next.
        const auto onMesh = nav->mesh().nearestPoint(at);
        ASSERT_TRUE(onMesh.has_value()) << p->object().name();
        // Only x and z count, so a height difference between marker and mesh is ignored. A marker
        // at (3, 4) whose nearest mesh point is (3.3, 4.4) is 0.5 away and just fails.
        EXPECT_LT(glm::length(vec2(onMesh->x - at.x, onMesh->z - at.z)), 0.5f) << p->object().name() << " is free ground";
        // A partial path ends short of its goal, so it must be ruled out as well as a missing one.
        const NavPath path = nav->mesh().findPath(player, at);
        EXPECT_TRUE(path.found && !path.partial) << p->object().name() << " is reachable from the start";
    }
    EXPECT_GE(far, 4);
    for (Transform* w : s.patrolRoute->points())
        EXPECT_TRUE(nav->mesh().nearestPoint(w->position()).has_value()) << w->object().name();
}

TEST_P(MissionMapTest, TheLargestWaveStandsOnTheMeshOnDifferentPoints) {
    load(GetParam().index == ids::kMissionCompoundScene ? 4 : 14);  // five at once
    run(8.0);  // 2 s before the banner, 4 s of banner, then one enemy a frame
    const auto enemies = engine.findObjectsOfType<KitEnemyHealth>();
    ASSERT_EQ(enemies.size(), 5u);
    EXPECT_EQ(spawner().liveEnemies(), 5);
    std::set<std::pair<int, int>> spots;
    for (KitEnemyHealth* e : enemies) {
        const vec3 at = e->transform().position();
        spots.insert({static_cast<int>(at.x * 10.f), static_cast<int>(at.z * 10.f)});
        EXPECT_TRUE(e->object().getComponent<NavMeshAgent>()->isOnNavMesh()) << e->object().name();
        EXPECT_NEAR(at.y, 0.f, 0.3f) << "stands on the ground";
    }
    EXPECT_EQ(spots.size(), 5u) << "no two on one spawn point";
    EXPECT_EQ(engine.find("text_kill")->getComponent<ui::Text>()->text, "0 / 5");
    EXPECT_NE(engine.find("Missiontime"), nullptr);
}

// Names each case after its map instead of a bare number, which makes a failing map visible in the
// test's name.
INSTANTIATE_TEST_SUITE_P(Maps, MissionMapTest, ::testing::ValuesIn(kMaps),
                         [](const auto& info) { return std::string(info.param.name); });

// Works without the game fixture: it makes its own engine with just the animation system, and
// resets static state before and after so that nothing carries over between tests.
TEST(MissionHudPieces, EffectPicturePopsByItselfAndLastsItsClip) {
    StaticReset::resetAll();
    Engine engine;
    engine.addSystem<AnimationSystem>();
    SceneObject* pic = engine.instantiate(effectPictureTemplate());
    ASSERT_NE(pic, nullptr);
    auto* anim = pic->getComponent<Animation>();
    ASSERT_NE(anim, nullptr);
    EXPECT_FLOAT_EQ(anim->clipLength(kEffectClip), kEffectSeconds);
    EXPECT_TRUE(anim->isPlaying(kEffectClip)) << "plays on creation";
    ASSERT_NE(pic->getComponent<ui::Image>(), nullptr);
    // One long frame lands inside the pop, while the scale is still above its normal size of 1.
    engine.runFrame(0.16);
    EXPECT_GT(pic->transform().localScale().x, 1.f) << "overshoots as it pops in";
    StaticReset::resetAll();
}

TEST(MissionHudPieces, HeadlinesDifferForWinAndLoss) {
    // Both sprites must be non-empty before their images are dereferenced below.
    const ui::Sprite won = missionHeadlineSprite(true), lost = missionHeadlineSprite(false);
    ASSERT_FALSE(won.empty());
    ASSERT_FALSE(lost.empty());
    EXPECT_NE(won.name, lost.name);
    // Compares the drawn pixels too, since two different names could still be given the same
    // picture.
    EXPECT_NE(won.image->remakePixels(), lost.image->remakePixels());
}

}  // namespace
}  // namespace sp::test
