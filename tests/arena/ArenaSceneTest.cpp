// Scene 6 as the game loads it headless: its surfaces, crates, fires, robots, player and HUD, and
// play on it: touch feeding the same buttons, a rocket bursting crates loose, robots hurting the
// player.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "actors/Robot_Destroy.h"
#include "app/CommandLine.h"
#include "app/Game.h"
#include "arena/ArenaControl.h"
#include "arena/Gun.h"
#include "arena/Health.h"
#include "arena/RocketLauncher.h"
#include "arena/WeaponManager.h"
#include "content/prefabs/ArenaPrefabs.h"
#include "content/scenes/ArenaScene.h"
#include "dressing/Text_balance.h"
#include "dressing/gui_balance.h"
#include "dressing/light_delete.h"
#include "dressing/rotate_drag.h"
#include "ids/GameIds.h"
#include "platform/camera/LookSensitivity.h"
#include "platform/physics/scene/PhysicsComponents.h"
#include "platform/render/scene/RenderComponents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenElements.h"
#include "platform/ui/gui/ImmediateGui.h"
#include "support/EngineFixture.h"

namespace sp::test {
namespace {

class ArenaSceneTest : public EngineFixture {
protected:
    ArenaSceneTest() {
        Options o;
        o.headless = true;
        o.scene = ids::kArenaScene;
        o.prefsPath = tempFile("prefs.sqlite");
        EXPECT_TRUE(setUpGame(engine, o, nullptr));
        step();
    }
    SceneObject& named(const std::string& name) {
        SceneObject* o = engine.findAny(name);
        if (!o) throw std::runtime_error("no object " + name);
        return *o;
    }
    void touch(InputEvent::Kind kind, vec2 at) {
        InputEvent e{kind};
        e.index = 3;
        e.value = at;
        engine.input().queue(e);
        step();
    }
};

TEST_F(ArenaSceneTest, HoldsMetalAndPlainSurfacesCratesFiresAndTheFirstRobot) {
    int metal = 0, plain = 0;
    // Static friction of exactly 0.2 is what tells metal from other surfaces here; the value is
    // compared without a tolerance.
    for (Collider* c : engine.findObjectsOfType<Collider>())
        (c->sharedMaterial().staticFriction == 0.2f ? metal : plain)++;
    EXPECT_GT(metal, 3);
    EXPECT_GT(plain, 3);
    EXPECT_EQ(engine.findAllWithTag("CanBeRigidbody").size(), arenaCrateSpots().size());
    const auto fires = engine.findAllWithTag("Fire");
    ASSERT_GE(fires.size(), 1u);
    // A fire has to report what overlaps it without pushing it away, hence the trigger, and has to
    // stay where it was put, hence the kinematic body.
    for (SceneObject* f : fires) {
        auto* rb = f->getComponent<Rigidbody>();
        ASSERT_NE(rb, nullptr);
        EXPECT_TRUE(rb->isKinematic);
        EXPECT_TRUE(f->getComponent<Collider>()->isTrigger);
    }
    EXPECT_TRUE(named("robot1").activeSelf());
    EXPECT_FALSE(named("robot2").activeSelf());
    EXPECT_NE(named("robot2").getComponent<Robot_Destroy>(), nullptr);
    EXPECT_TRUE(named("weapon1").activeSelf()) << "armed from the start";
    for (const char* hud : {"hptexture", "hptext", "pattexture", "pattext", "grentexture", "grentext"})
        EXPECT_TRUE(named(hud).activeSelf()) << hud;
    EXPECT_EQ(named("Player").getComponents<LookSensitivity>().size(), 1u);
    EXPECT_EQ(named("MainCamera").getComponents<LookSensitivity>().size(), 1u);
    EXPECT_EQ(arenaDressingSpots().size(), 8u);
}

// What the dressing gives the other maps, in the arena too, each doing its work.
TEST_F(ArenaSceneTest, HasTheDressingOfTheOtherMaps) {
    // A painted plate just off metal's friction, standing beside the steel.
    std::vector<vec3> steel, painted;
    for (Collider* c : engine.findObjectsOfType<Collider>()) {
        if (c->sharedMaterial().staticFriction == 0.2f) steel.push_back(c->transform().position());
        if (c->sharedMaterial().staticFriction == 0.21f) painted.push_back(c->transform().position());
    }
    ASSERT_FALSE(painted.empty());
    float nearest = 1e9f;
    for (const vec3& p : steel) nearest = std::min(nearest, glm::distance(p, painted[0]));
    EXPECT_LT(nearest, 4.f);
    // The zone plate, scaled from 1280x720.
    bool plate = false, name = false;
    for (SceneObject* o : engine.objects()) {
        plate |= o->getComponent<gui_balance>() && o->getComponent<ui::ScreenTexture>();
        name |= o->getComponent<Text_balance>() && o->getComponent<ui::ScreenText>();
    }
    EXPECT_TRUE(plate);
    EXPECT_TRUE(name);
    // A beacon lit as the fight opens, then dark, still standing.
    const auto flashes = engine.findObjectsOfType<light_delete>();
    ASSERT_EQ(flashes.size(), 1u);
    Ref<SceneObject> beacon = &flashes[0]->object();
    EXPECT_EQ(flashes[0]->Light->range, light_delete::kLitRange);
    run(0.6);
    ASSERT_TRUE(beacon);
    EXPECT_EQ(flashes[0]->Light->range, 0.f);

    // A drag turns the swivel sign.
    const auto turners = engine.findObjectsOfType<rotate>();
    ASSERT_EQ(turners.size(), 1u);
    const quat before = turners[0]->transform().rotation();
    for (int i = 0; i < 10; ++i) {
        engine.input().queue({InputEvent::Kind::MouseDown, "", 0, vec2(900.f, 300.f)});
        engine.input().queue({InputEvent::Kind::MouseDelta, "", 0, vec2(20.f, 0.f)});
        step();
    }
    engine.input().queue({InputEvent::Kind::MouseUp, "", 0, vec2(900.f, 300.f)});
    run(1.0);
    EXPECT_LT(std::abs(glm::dot(before, turners[0]->transform().rotation())), 0.999f) << "the sign did not turn";
}

TEST_F(ArenaSceneTest, ARifleShotPushesTheLooseTargetBeforeAnyBlast) {
    SceneObject& target = named("ShotTarget");
    Rigidbody* rb = target.getComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_FALSE(rb->isKinematic);
    run(1.0);  // settled on its feet
    const vec3 before = target.transform().position();
    // Straight at its plate from 5 m.
    named("Player").transform().setPosition(vec3(before.x, 0.9f, before.z - 5.f));
    Gun* gun = named("weapon1").getComponent<Gun>();
    gun->Accuracy = 0.f;
    const vec3 eye = named("MainCamera").transform().position();
    named("MainCamera").getComponent<LookSensitivity>()->setPitch(glm::degrees(std::atan2(before.y + 1.2f - eye.y, 5.f)));
    step(2);
    const int shots = gun->shotsFired();
    engine.input().queue(InputEvent{InputEvent::Kind::ButtonDown, "Attack"});
    step();
    engine.input().queue(InputEvent{InputEvent::Kind::ButtonUp, "Attack"});
    ASSERT_EQ(gun->shotsFired(), shots + 1);
    ASSERT_TRUE(gun->lastHit() && gun->lastHit()->object == &target) << "the shot missed the target";
    run(1.5);
    EXPECT_GT(glm::distance(target.transform().position(), before), 0.1f);
    EXPECT_LT(glm::distance(target.transform().position(), before), 5.f);
}

TEST_F(ArenaSceneTest, TouchControlsPressTheSameButtons) {
    Gun* gun = named("weapon1").getComponent<Gun>();
    touch(InputEvent::Kind::TouchDown, vec2(5.f, 5.f));  // a first touch shows the controls
    touch(InputEvent::Kind::TouchUp, vec2(5.f, 5.f));
    // The wait also lets the rifle's rate timer run past its limit. Without it the tap could press
    // the button and still fire nothing.
    step(40);
    ASSERT_TRUE(named("FireButton").activeInHierarchy());
    // The tap point is read from the laid-out rectangle, so the case keeps working when the button
    // moves or the canvas scales.
    const vec2 fire = named("FireButton").getComponent<ui::RectTransform>()->screenRect().center();
    touch(InputEvent::Kind::TouchDown, fire);
    touch(InputEvent::Kind::TouchUp, fire);
    // A count of exactly one also shows that the earlier touch in the corner did not fire.
    EXPECT_EQ(gun->shotsFired(), 1);

    const vec2 key3 = named("WeaponKey3").getComponent<ui::RectTransform>()->screenRect().center();
    touch(InputEvent::Kind::TouchDown, key3);
    touch(InputEvent::Kind::TouchUp, key3);
    step();
    EXPECT_TRUE(named("weapon3").activeSelf());

    // Pausing comes last because it stops game time and puts the weapons away, which would spoil
    // the checks above.
    const vec2 pause = named("PauseButton").getComponent<ui::RectTransform>()->screenRect().center();
    touch(InputEvent::Kind::TouchDown, pause);
    touch(InputEvent::Kind::TouchUp, pause);
    EXPECT_EQ(engine.time().timeScale, 0.f);
}

TEST_F(ArenaSceneTest, ARocketBurstsCratesLooseAndHurtsAPlayerTooClose) {
    // Aim down at the crates by the player's side.
    named("Player").transform().setPosition(vec3(-3.5f, 0.9f, -24.f));
    named("MainCamera").getComponent<LookSensitivity>()->setPitch(-30.f);
    engine.input().queue(InputEvent{InputEvent::Kind::KeyDown, "3"});
    step();
    engine.input().queue(InputEvent{InputEvent::Kind::KeyUp, "3"});
    run(1.0);
    ASSERT_TRUE(named("weapon3").activeSelf());
    SceneObject& crate = named("Crate0");
    ASSERT_EQ(crate.getComponent<Rigidbody>(), nullptr);
    const vec3 before = crate.transform().position();
    engine.input().queue(InputEvent{InputEvent::Kind::ButtonDown, "Attack"});
    step();
    engine.input().queue(InputEvent{InputEvent::Kind::ButtonUp, "Attack"});
    run(4.0);
    ASSERT_NE(crate.getComponent<Rigidbody>(), nullptr) << "the blast made it a body";
    EXPECT_GT(glm::distance(crate.transform().position(), before), 0.3f);
    for (size_t i = 0; i < arenaCrateSpots().size(); ++i) {
        const vec3 at = named("Crate" + std::to_string(i)).transform().position();
        EXPECT_LT(glm::distance(at, arenaCrateSpots()[i]), 8.f) << "Crate" << i << " knocked, not thrown";
        EXPECT_TRUE(std::abs(at.x) < 30.f && std::abs(at.z) < 30.f && at.y > -1.f) << "Crate" << i << " left the yard";
    }
    EXPECT_LT(named("Player").getComponent<Health>()->player_health, 100.f) << "too close: the blast hurt";
}

// The rocket's blast and burst where a rocket puts them, against a lone crate: in it (a direct hit
// bursts 1.4 m past the rocket's nose), at its foot, beside it.
class CrateBlastTest : public ArenaSceneTest, public ::testing::WithParamInterface<vec3> {};

TEST_P(CrateBlastTest, ABlastKnocksTheCrateAFewMetresAndItStaysInTheYard) {
    named("Player").transform().setPosition(vec3(-20.f, 0.9f, -24.f));
    SceneObject& crate = named("Crate3");
    const vec3 before = crate.transform().position();
    const vec3 at = before + GetParam();
    engine.instantiate(arenaBlastTemplate(), at, quat(1.f, 0.f, 0.f, 0.f));
    engine.instantiate(arenaBurstTemplate(), at, quat(1.f, 0.f, 0.f, 0.f));
    run(4.0);
    const vec3 after = crate.transform().position();
    const float moved = glm::distance(after, before);
    EXPECT_GT(moved, 0.5f) << "the crate under the blast stood still";
    EXPECT_LT(moved, 8.f);
    EXPECT_TRUE(std::abs(after.x) < 30.f && std::abs(after.z) < 30.f && after.y > -1.f);
}

INSTANTIATE_TEST_SUITE_P(Spots, CrateBlastTest,
                         ::testing::Values(vec3(0.f, 0.5f, 0.f), vec3(0.2f, 0.1f, 0.1f), vec3(-1.5f, 0.2f, 0.f),
                                           vec3(0.f, 0.3f, 2.5f)));

TEST_F(ArenaSceneTest, TheFirstRobotComesAndItsShotsHurt) {
    Health* h = named("Player").getComponent<Health>();
    Robot_Destroy* robot = named("robot1").getComponent<Robot_Destroy>();
    // The robot needs time to walk into range, so up to forty seconds are allowed. Stopping at the
    // first loss of health keeps the player alive for the check on dead() below.
    for (int i = 0; i < 40 && h->player_health >= 100.f; ++i) run(1.0);
    EXPECT_LT(h->player_health, 100.f);
    EXPECT_FALSE(h->dead());
    // Only the health is set; the rest is the game's own chain. The robot notices it has none left
    // and raises the stored score from 0 to 1, and the arena control reads that score and wakes
    // robot2. Two frames leave room for the second half to happen a frame after the first.
    robot->Robot_health = 0.f;
    step(2);
    EXPECT_EQ(engine.prefs().getInt("Score"), 1);
    EXPECT_TRUE(named("robot2").activeSelf());
}

TEST_F(ArenaSceneTest, DeathPutsWordsOverTheFadeAndStillLeavesAfterASecond) {
    step(5);
    const size_t alive = ImmediateGui::of(engine)->canvas().vertices().size();
    named("Player").getComponent<Health>()->player_health = 0.f;
    run(0.75);
    ASSERT_EQ(engine.activeSceneIndex(), ids::kArenaScene);
    // The fade is one rectangle; the words are a few dozen glyphs on top of it.
    EXPECT_GT(ImmediateGui::of(engine)->canvas().vertices().size(), alive + 80);
    run(0.3);
    EXPECT_EQ(engine.activeSceneIndex(), 0);
}

// The touch canvas grows with the screen while the HUD's readouts keep their pixel size: on a large
// phone a pause button in a corner covered the rounds counter.
class ArenaHudLayoutTest : public EngineFixture, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(ArenaHudLayoutTest, ThePauseButtonCoversNoReadout) {
    Options o;
    o.headless = true;
    o.scene = ids::kArenaScene;
    std::tie(o.screenWidth, o.screenHeight) = GetParam();
    o.prefsPath = tempFile("prefs.sqlite");
    ASSERT_TRUE(setUpGame(engine, o, nullptr));
    step(3);
    SceneObject* button = engine.findAny("PauseButton");
    ASSERT_NE(button, nullptr);
    const Rect pause = button->getComponent<ui::RectTransform>()->screenRect();
    const vec2 screen(static_cast<float>(o.screenWidth), static_cast<float>(o.screenHeight));
    ASSERT_GE(pause.x, 0.f);
    ASSERT_LE(pause.x + pause.w, screen.x);
    int readouts = 0;
    auto clear = [&](const std::string& name, const Rect& r) {
        ++readouts;
        const Rect both = pause.intersect(r);
        EXPECT_FALSE(both.w > 0.f && both.h > 0.f) << name << " lies under the pause button";
    };
    for (ui::ScreenText* t : engine.findObjectsOfType<ui::ScreenText>())
        if (t->isActiveAndEnabled() && !t->text.empty()) clear(t->object().name(), t->screenRect(screen));
    for (ui::ScreenTexture* t : engine.findObjectsOfType<ui::ScreenTexture>())
        if (t->isActiveAndEnabled()) clear(t->object().name(), t->screenRect(screen));
    EXPECT_GE(readouts, 6);  // health, rounds, the weapon hint and their pictures
}

// The sizes cover 16:9, 4:3 and 20:9. The first and last shapes come at two resolutions each,
// which separates trouble caused by scale from trouble caused by proportions.
INSTANTIATE_TEST_SUITE_P(Screens, ArenaHudLayoutTest,
                         ::testing::Values(std::pair{1280, 720}, std::pair{1024, 768}, std::pair{2400, 1080},
                                           std::pair{2560, 1440}, std::pair{3200, 1440}));

}  // namespace
}  // namespace sp::test
