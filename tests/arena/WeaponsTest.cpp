// The arena's rifles and launcher: refills, rate of fire, aim and scope, what shots do to robots
// and surfaces, the muzzle light, and rockets from the mount to the burst.
#include <gtest/gtest.h>

#include "arena/ArenaFixture.h"
#include "arena/ArenaShot.h"
#include "content/prefabs/ArenaPrefabs.h"
#include "dressing/GraphicExplosion.h"
#include "dressing/waitAndDestroy.h"

namespace sp::test {
namespace {

// The first three numbers are the state before a refill and the last two the state expected after
// it.
struct RefillCase {
    int cur, max, spare;
    int wantCur, wantSpare;
};

class RefillTest : public ::testing::TestWithParam<RefillCase> {};

TEST_P(RefillTest, TopsUpAsFarAsTheSpareRoundsGo) {
    // A copy is needed because refill writes its results into the variables it is given.
    RefillCase c = GetParam();
    // It moves the smaller of the free space and the spare rounds. With 5 of 12 loaded and 24
    // spare, 7 move and leave 12 and 17; with just 3 spare, all 3 move and leave 8 and 0.
    arena::refill(c.cur, c.max, c.spare);
    EXPECT_EQ(c.cur, c.wantCur);
    EXPECT_EQ(c.spare, c.wantSpare);
    EXPECT_EQ(arena::ammoText(c.cur, c.spare), std::to_string(c.wantCur) + "/" + std::to_string(c.wantSpare));
}

// The last two cases are those where nothing may move: a full magazine, which keeps its 7 spare
// rounds, and an empty one with nothing to draw from.
INSTANTIATE_TEST_SUITE_P(Magazines, RefillTest,
                         ::testing::Values(RefillCase{0, 12, 24, 12, 12}, RefillCase{5, 12, 24, 12, 17},
                                           RefillCase{5, 12, 3, 8, 0}, RefillCase{11, 12, 1, 12, 0},
                                           RefillCase{12, 12, 7, 12, 7}, RefillCase{0, 12, 0, 0, 0}));

class GunTest : public ArenaFixture {};

TEST_F(GunTest, AnEmptyMagazineShowsZeroFiresNothingAndAReloadFillsIt) {
    Gun& g = addGun();
    // Forty default frames are about two thirds of a second, longer than the rate of fire, so the
    // empty magazine is the one reason left for no shot.
    step(40);
    press("Attack");
    step();
    EXPECT_EQ(g.shotsFired(), 0);
    EXPECT_EQ(gunBits.counter->text, "0/24");
    press("Reload");
    // In svumode 4 means reloading and 0 at rest.
    EXPECT_EQ(g.svumode, 4);
    // A little more than the clip, because the rounds are moved once the reload has run past its
    // length.
    run(kReloadClip + 0.05);
    EXPECT_EQ(g.svumode, 0);
    EXPECT_EQ(gunBits.counter->text, "12/12");
}

TEST_F(GunTest, FiresOncePerPressAndOnlyStrictlyAfterTheRate) {
    Gun& g = addGun();
    g.curAmmo = 12;
    // Quarter seconds add up exactly: after two frames the timer equals the rate, which is not enough.
    const double dt = 0.25;
    press("Attack", dt);
    EXPECT_EQ(g.shotsFired(), 0) << "the timer was at 0.25";
    press("Attack", dt);
    EXPECT_EQ(g.shotsFired(), 0) << "the timer equals the rate";
    press("Attack", dt);
    EXPECT_EQ(g.shotsFired(), 1);
    EXPECT_EQ(g.curAmmo, 11);

    // Held down: one shot however long.
    step(4, dt);
    queue(InputEvent::Kind::ButtonDown, "Attack");
    // Two seconds with the button down are four times the rate, so a rifle that repeated while
    // held would show more than one shot.
    step(8, dt);
    queue(InputEvent::Kind::ButtonUp, "Attack");
    step(1, dt);
    EXPECT_EQ(g.shotsFired(), 2);

    // Presses 0.3 s apart: one; more than the rate apart: both.
    step(4, dt);
    const int before = g.shotsFired();
    // The full second of waiting before makes this press fire. The next comes 0.3 s later, short
    // of the rate of 0.5, and is refused; the last comes 0.7 s after that and fires.
    press("Attack", 0.1);
    step(2, 0.1);
    press("Attack", 0.1);
    EXPECT_EQ(g.shotsFired(), before + 1);
    step(6, 0.1);
    press("Attack", 0.1);
    EXPECT_EQ(g.shotsFired(), before + 2);
}

TEST_F(GunTest, TheLightIsDarkAtStartAndLightsFromTheFrameAfterAShotForATenth) {
    Gun& g = addGun();
    g.curAmmo = 3;
    step(40);
    EXPECT_EQ(gunBits.light->range, 0.f);
    // Within a frame the gun updates its light before it handles the trigger, so the light answers
    // a shot one frame late while the flash answers at once.
    press("Attack", 0.02);
    EXPECT_EQ(g.shotsFired(), 1);
    EXPECT_EQ(gunBits.light->range, 0.f) << "the shot comes after the light step";
    EXPECT_TRUE(gunBits.flash->isEmitting());
    step(1, 0.02);
    EXPECT_EQ(gunBits.light->range, 15.f);
    EXPECT_FALSE(gunBits.flash->isEmitting()) << "the flash emits on the frame of the shot only";
    // Four more frames make 0.08 s since the light came on, still short of a tenth; the two after
    // them make 0.12 s and put it out. Neither check sits on the limit itself, where rounding
    // could decide.
    step(4, 0.02);
    EXPECT_EQ(gunBits.light->range, 15.f);
    step(2, 0.02);
    EXPECT_EQ(gunBits.light->range, 0.f);
}

TEST_F(GunTest, AimingNarrowsTheViewAndSlowsTheLookAndAReloadDropsTheAimAtOnce) {
    Gun& g = addGun();
    g.curAmmo = 5;
    step();
    press("Aim");
    EXPECT_TRUE(g.aim);
    // The view and the look speeds change in the frame of the press, while svumode reaches 3, the
    // aimed state, a frame later.
    EXPECT_EQ(view->fieldOfView, 30.f);
    EXPECT_EQ(camLook->sensitivityX, 3.f);
    EXPECT_EQ(camLook->sensitivityY, 3.f);
    EXPECT_EQ(bodyLook->sensitivityX, 3.f);
    step();
    EXPECT_EQ(g.svumode, 3);

    // A reload cancels the aim without a step between, so all that aiming changed must be restored
    // in this same frame. The body and the camera have different normal speeds, 15 and 10, and
    // each has to get its own back.
    press("Reload");
    EXPECT_FALSE(g.aim);
    EXPECT_EQ(g.svumode, 4);
    EXPECT_EQ(view->fieldOfView, 60.f);
    EXPECT_EQ(camLook->sensitivityX, 10.f);
    EXPECT_EQ(camLook->sensitivityY, 10.f);
    EXPECT_EQ(bodyLook->sensitivityX, 15.f);
    press("Aim");
    EXPECT_FALSE(g.aim) << "no aim while reloading";
    EXPECT_EQ(g.svumode, 4);
    // The Aim press above already used a frame of the reload, so the bare clip length is enough to
    // get past its end.
    run(kReloadClip);
    EXPECT_EQ(g.curAmmo, 12);
    // Five rounds were loaded, so 7 came out of the 24 spare.
    EXPECT_EQ(g.inventoryAmmo, 17);
}

struct SurfaceCase {
    float friction;
    bool marked;
};

class MetalTest : public ArenaFixture, public ::testing::WithParamInterface<SurfaceCase> {};

// The friction is compared exactly, and the cases 0.19 and 0.21 close in on 0.2 from both sides. A
// surface given a rounded or slightly tuned value gets no mark.
TEST_P(MetalTest, OnlyExactlyMetalFrictionTakesAMarkThatFollowsIt) {
    Gun& g = addGun();
    g.curAmmo = 1;
    // Without spread the ray goes straight along z, which the exact position below needs.
    g.Accuracy = 0.f;
    g.metalHit = marker("Mark");
    g.MetalSparks = marker("Sparks");
    SceneObject& w = wall(5.f, GetParam().friction);
    step(40);
    press("Attack");
    ASSERT_EQ(g.shotsFired(), 1);
    // The shot must have hit the wall in the unmarked cases too, so that a missing mark is due to
    // the friction and not to a miss.
    ASSERT_TRUE(g.lastHit().has_value());
    EXPECT_EQ(countNamed("Mark(Clone)"), GetParam().marked ? 1 : 0);
    EXPECT_EQ(countNamed("Sparks(Clone)"), GetParam().marked ? 1 : 0);
    if (GetParam().marked) {
        SceneObject* mark = engine.find("Mark(Clone)");
        ASSERT_NE(mark, nullptr);
        // Being a child of the wall is what makes the mark move along with it.
        EXPECT_EQ(mark->transform().parent(), &w.transform());
        // The wall is 0.5 thick, so its near face lies at 4.75, and the mark sits 0.001 in front
        // of it at 4.749. That small gap keeps the two surfaces from flickering through each
        // other.
        EXPECT_NEAR(mark->transform().position().z, 5.f - 0.25f - 0.001f, 1e-3f) << "just off the surface";
    }
}

INSTANTIATE_TEST_SUITE_P(Frictions, MetalTest,
                         ::testing::Values(SurfaceCase{0.2f, true}, SurfaceCase{0.21f, false}, SurfaceCase{0.19f, false},
                                           SurfaceCase{0.6f, false}));

TEST_F(GunTest, ARobotLosesItsOwnGunDamageAimedOrNotAndARobotTagWithoutHealthIsHarmless) {
    Gun& g = addGun();
    g.curAmmo = 5;
    g.Accuracy = 0.f;
    Robot_Destroy& robot = robotAhead(10.f);
    robot.gun_damage = 25;
    // The two damages differ so that a mix-up shows: aiming this rifle must not turn 25 into 60.
    robot.sniperrifle_damage = 60;
    step(40);
    press("Attack");
    EXPECT_FLOAT_EQ(robot.Robot_health, 75.f);
    press("Aim");
    // The wait brings the gun into its aimed state and also past the rate of fire.
    step(40);
    press("Attack");
    EXPECT_FLOAT_EQ(robot.Robot_health, 50.f);

    // A collider tagged "Robot" that is no robot takes the shot without harm to anyone.
    robot.object().setActive(false);
    SceneObject& fake = wall(8.f, 0.6f, "Dummy");
    fake.setTag("Robot");
    step(40);
    press("Attack");
    EXPECT_EQ(g.shotsFired(), 3);
    // The tag alone does not promise a Robot_Destroy component. The gun has to look for it, log
    // when it is absent and carry on.
    EXPECT_FALSE(logsWith("no Robot_Destroy").empty());
}

TEST_F(GunTest, AShotPushesARigidBody) {
    Gun& g = addGun();
    g.curAmmo = 1;
    g.Accuracy = 0.f;
    SceneObject& box = engine.createObject("Box");
    box.transform().setPosition(vec3(0.f, 0.f, 6.f));
    box.addComponent<BoxCollider>(vec3(1.f));
    auto& rb = box.addComponent<Rigidbody>();
    rb.useGravity = false;
    step(40);
    press("Attack");
    // A push reaches the velocity in a physics step, and a default frame is shorter than one.
    // Three frames make sure that at least one step has run.
    step(3);
    EXPECT_GT(rb.velocity().z, 0.1f);
}

class SniperTest : public ArenaFixture {};

// Unlike the rifle, the sniper does not aim at the press. In svumode 5 the scope is rising, and
// the narrow view, the overlay and the hidden weapon wait for the clip to end. In svumode 6 it is
// coming down, and afterwards everything is back where it began.
TEST_F(SniperTest, TheScopeRisesOverItsClipThenNarrowsTheViewAndCoversTheScreen) {
    SnaiperRifle& s = addSniper();
    auto* overlay = s.object().getComponent<SnaiperRifle_AimControl>();
    step();
    press("Aim", 0.05);
    EXPECT_EQ(s.svumode, 5);
    step(2, 0.05);
    EXPECT_FALSE(s.aim);
    EXPECT_EQ(view->fieldOfView, 60.f) << "the view waits for the scope";
    EXPECT_TRUE(s.blaster->activeSelf());
    step(2, 0.05);
    EXPECT_TRUE(s.aim);
    EXPECT_EQ(view->fieldOfView, 30.f);
    // The raised depth goes with the scope and has to return to 0 with it, as checked below.
    EXPECT_EQ(view->depth, 2);
    EXPECT_TRUE(overlay->enabled());
    EXPECT_FALSE(s.blaster->activeSelf());

    press("Aim", 0.05);
    EXPECT_EQ(s.svumode, 6);
    step(4, 0.05);
    EXPECT_FALSE(s.aim);
    EXPECT_EQ(s.svumode, 0);
    EXPECT_EQ(view->fieldOfView, 60.f);
    EXPECT_EQ(view->depth, 0);
    EXPECT_FALSE(overlay->enabled());
    EXPECT_TRUE(s.blaster->activeSelf());
}

TEST_F(SniperTest, AScopedShotShowsNoFlashOrLightNowNorWhenTheScopeComesDown) {
    SnaiperRifle& s = addSniper();
    s.curAmmo = 5;
    step(40, 0.05);
    press("Aim", 0.05);
    step(5, 0.05);
    ASSERT_TRUE(s.aim);
    press("Attack", 0.05);
    EXPECT_EQ(s.shotsFired(), 1);
    EXPECT_FALSE(sniperBits.flash->isEmitting());
    press("Aim", 0.05);
    // Ten frames are half a second, far longer than the light stays on. A light merely postponed
    // by the scoped shot would show up in one of them.
    for (int i = 0; i < 10; ++i) {
        step(1, 0.05);
        EXPECT_EQ(sniperBits.light->range, 0.f) << "frame " << i << " after lowering began";
    }
    // From the hip the flash and light are back.
    step(30, 0.05);
    press("Attack", 0.05);
    EXPECT_TRUE(sniperBits.flash->isEmitting());
    step(1, 0.05);
    EXPECT_EQ(sniperBits.light->range, 15.f);
}

TEST_F(SniperTest, AShotAsTheScopeRisesIsLitOnlyUntilTheScopeIsUpAndNeverWhenItComesDown) {
    SnaiperRifle& s = addSniper();
    s.curAmmo = 5;
    const double dt = 1.0 / 60.0;
    step(40, dt);
    press("Aim", dt);
    // Fire a few frames before the scope is up: the light starts, the scope cuts it short.
    step(8, dt);  // of the clip's 12
    ASSERT_FALSE(s.aim);
    press("Attack", dt);
    ASSERT_EQ(s.shotsFired(), 1);
    int litRising = 0, litScoped = 0;
    for (int i = 0; i < 30; ++i) {
        step(1, dt);
        if (sniperBits.light->range > 0.f) ++(s.aim ? litScoped : litRising);
    }
    ASSERT_TRUE(s.aim);
    EXPECT_GE(litRising, 1) << "a shot from a rising scope is lit";
    EXPECT_EQ(litScoped, 0);
    press("Aim", dt);
    for (int i = 0; i < 40; ++i) {
        step(1, dt);
        EXPECT_EQ(sniperBits.light->range, 0.f) << "frame " << i << " after lowering began";
    }
    EXPECT_FALSE(s.aim);
}

TEST_F(SniperTest, AReloadWhileScopedLowersTheScopeOnTheNextFrameAndHitsTakeSniperDamage) {
    SnaiperRifle& s = addSniper();
    s.curAmmo = 2;
    s.Accuracy = 0.f;
    Robot_Destroy& robot = robotAhead(20.f);
    robot.gun_damage = 5;
    robot.sniperrifle_damage = 40;
    step(40, 0.05);
    press("Attack", 0.05);
    // Even from the hip this weapon uses sniperrifle_damage: 40 is lost, not the 5 of gun_damage.
    EXPECT_FLOAT_EQ(robot.Robot_health, 60.f);
    press("Aim", 0.05);
    step(5, 0.05);
    ASSERT_TRUE(s.aim);
    press("Reload", 0.05);
    EXPECT_TRUE(s.aim) << "nothing changes at the press";
    // One frame after the press the scope is gone entirely, without the lowering clip of a normal
    // release. View, depth, both look speeds, overlay and weapon must therefore be restored
    // together.
    step(1, 0.05);
    EXPECT_FALSE(s.aim);
    EXPECT_EQ(view->fieldOfView, 60.f);
    EXPECT_EQ(view->depth, 0);
    EXPECT_EQ(camLook->sensitivityX, 10.f);
    EXPECT_EQ(bodyLook->sensitivityX, 15.f);
    EXPECT_FALSE(s.object().getComponent<SnaiperRifle_AimControl>()->enabled());
    EXPECT_TRUE(s.blaster->activeSelf());
    run(kReloadClip + 0.1, 0.05);
    EXPECT_EQ(s.curAmmo, 12);
}

struct ScopeCase {
    int w, h;
    Rect scope, left, right;
};

// Checks the layout as plain arithmetic, with no engine behind it.
class ScopeLayoutTest : public ::testing::TestWithParam<ScopeCase> {};

TEST_P(ScopeLayoutTest, TheScopeIsACentredSquareWithBarsEitherSide) {
    const ScopeCase& c = GetParam();
    const auto l = SnaiperRifle_AimControl::layout(c.w, c.h);
    for (auto [got, want] : {std::pair{l.scope, c.scope}, {l.left, c.left}, {l.right, c.right}}) {
        EXPECT_EQ(got.x, want.x);
        EXPECT_EQ(got.y, want.y);
        EXPECT_EQ(got.w, want.w);
        EXPECT_EQ(got.h, want.h);
    }
}

// The square is as tall as the screen and starts at half of what is left over: (1280 - 720) / 2 =
// 280. At 1281 the half is rounded down to 280 too, leaving an odd pixel on the right. The right
// bar starts at 280 + 720 = 1000 and is given the full screen width, so it reaches past the edge
// and that pixel is covered.
INSTANTIATE_TEST_SUITE_P(
    Screens, ScopeLayoutTest,
    ::testing::Values(ScopeCase{1280, 720, {280, 0, 720, 720}, {0, 0, 280, 720}, {1000, 0, 1280, 720}},
                      ScopeCase{1281, 720, {280, 0, 720, 720}, {0, 0, 280, 720}, {1000, 0, 1281, 720}},
                      ScopeCase{1920, 1080, {420, 0, 1080, 1080}, {0, 0, 420, 1080}, {1500, 0, 1920, 1080}}));

class LauncherTest : public ArenaFixture {};

TEST_F(LauncherTest, OneRocketHangsAtTheMountAndTheLastLaunchLeavesNone) {
    RocketLauncher& r = addLauncher();
    step();
    EXPECT_EQ(r.curAmmo, 12);
    EXPECT_NE(r.mounted(), nullptr);
    // With one round left, the next launch has no successor to hang at the mount.
    r.curAmmo = 1;
    step(40);
    press("Attack");
    step();
    EXPECT_EQ(r.curAmmo, 0);
    EXPECT_EQ(r.mounted(), nullptr);
    EXPECT_EQ(countNamed("rocket(Clone)"), 1) << "the one in flight";
    press("Reload");
    run(kReloadClip + 0.1);
    EXPECT_EQ(r.curAmmo, 12);
    EXPECT_EQ(r.inventoryAmmo, 12);
    // Refilling from empty also has to hang a rocket again, since the mount was left bare.
    EXPECT_NE(r.mounted(), nullptr);
}

TEST_F(LauncherTest, AReloadWithRocketsLeftKeepsOneAtTheMountAndCompletesOnlyPastTheClip) {
    RocketLauncher& r = addLauncher();
    step(40, 0.05);
    press("Attack", 0.05);
    ASSERT_EQ(r.curAmmo, 11);
    // Tenths add up to the clip length within a float's error either way, so use halves.
    press("Reload", 0.25);
    step(1, 0.25);
    EXPECT_EQ(r.rpgmode, 4) << "0.5 s equals the clip: not yet";
    step(1, 0.25);
    EXPECT_EQ(r.rpgmode, 0);
    EXPECT_EQ(r.curAmmo, 12);
    // The children are counted by name because mounted() gives back a single rocket and would hide
    // a second one hung by the reload.
    int hanging = 0;
    for (Transform* c : r.transform().children())
        if (c->object().name() == RocketLauncher::kMountedName) ++hanging;
    EXPECT_EQ(hanging, 1);
}

TEST_F(LauncherTest, ARocketBurstsOnceAheadOfAWallOrAfterTenSeconds) {
    RocketLauncher& r = addLauncher(20.f);
    wall(15.f);
    step(40);
    press("Attack");
    // At a speed of 20 the rocket could cover 30 in this time, twice the distance to the wall, so
    // it must have met it.
    run(1.5);
    EXPECT_EQ(countNamed("Blast(Clone)"), 1);
    EXPECT_EQ(countNamed("Burst(Clone)"), 1);
    SceneObject* blast = engine.find("Blast(Clone)");
    ASSERT_NE(blast, nullptr);
    // Within the look-ahead of the wall face (z 14.75), the blast 1.4 further on.
    EXPECT_GT(blast->transform().position().z, 14.75f - 0.1f);
    EXPECT_LT(blast->transform().position().z, 14.75f + 1.4f);
    EXPECT_EQ(countNamed("Smoke"), 1) << "the trail stays behind";

    // Nothing ahead: the burst comes after 10 s of flight, not before.
    engine.find("Wall")->setActive(false);
    step(40);
    press("Attack");
    // The first blast object is still in the scene, so one means that the second rocket is still
    // flying. The two runs together make 10.2 s, just past its lifetime.
    run(9.8);
    EXPECT_EQ(countNamed("Blast(Clone)"), 1) << "no second burst yet";
    run(0.4);
    EXPECT_EQ(countNamed("Blast(Clone)"), 2);
    (void)r;
}

TEST_F(LauncherTest, AFastRocketCannotStepThroughAThinWall) {
    // 15 m a frame: from the mount it would land past the wall without a look back.
    addLauncher(900.f);
    wall(12.f);
    step(40);
    press("Attack");
    run(0.5);
    SceneObject* blast = engine.find("Blast(Clone)");
    ASSERT_NE(blast, nullptr) << "it burst on the wall";
    // The look back finds the point where the path crossed the wall, and the blast is put there,
    // not up to 1.4 beyond the face as for a rocket that meets the wall at normal speed.
    EXPECT_NEAR(blast->transform().position().z, 11.75f, 0.01f) << "at the near face";
}

TEST_F(LauncherTest, ARocketsDeathRunsOnce) {
    addLauncher();
    step(40);
    press("Attack");
    step(2);
    Rocket* rocket = nullptr;
    // The rocket waiting at the mount is a Rocket as well; Activate picks out the one that was
    // launched.
    for (Rocket* c : engine.findObjectsOfType<Rocket>())
        if (c->Activate) rocket = c;
    ASSERT_NE(rocket, nullptr);
    // Both calls come before another frame runs, so the second cannot rely on the object having
    // been removed. Dead itself has to remember that it has run.
    rocket->Dead();
    rocket->Dead();
    EXPECT_EQ(countNamed("Blast(Clone)"), 1);
    EXPECT_EQ(countNamed("Burst(Clone)"), 1);
}

TEST_F(LauncherTest, ScatterWobblesTheFlightAtARateDrawnEveryTwoSeconds) {
    addLauncher(5.f, 30);
    step(40);
    press("Attack");
    Rocket* rocket = nullptr;
    for (Rocket* c : engine.findObjectsOfType<Rocket>())
        if (c->Activate) rocket = c;
    ASSERT_NE(rocket, nullptr);
    run(1.9);
    EXPECT_EQ(rocket->scatterRate(), 0) << "straight for the first two seconds";
    EXPECT_NEAR(rocket->transform().forward().z, 1.f, 1e-4f);
    // Each pass holds one new draw. Four passes bring the flight to about 9.9 s, just inside the
    // ten seconds a rocket lives; a fifth would read through a pointer to a rocket that has burst.
    for (int draw = 0; draw < 4; ++draw) {
        run(2.0);
        // The range is half open: -30 can be drawn and 30 cannot.
        EXPECT_GE(rocket->scatterRate(), -30);
        EXPECT_LT(rocket->scatterRate(), 30);
    }
}

class SwitchTest : public ArenaFixture {
protected:
    WeaponManager& manager(int start) {
        Gun& g = addGun();
        SnaiperRifle& s = addSniper();
        RocketLauncher& r = addLauncher();
        auto& m = engine.createObject("WeaponManager").addComponent<WeaponManager>();
        m.current_Weapon = start;
        m.weapon1 = &g.object();
        m.weapon2 = &s.object();
        m.weapon3 = &r.object();
        m.gun = &g;
        m.snaiper_rifle = &s;
        return m;
    }
    // Joins the names of the active weapons, so one comparison proves both that the right one is
    // out and that the others are away. An empty string means empty hands.
    std::string shown() {
        std::string out;
        for (const char* n : {"weapon1", "weapon2", "weapon3"})
            if (engine.findAny(n)->activeSelf()) out += n;
        return out;
    }
};

TEST_F(SwitchTest, StartingWithNoWeaponDrawsTheLauncherAndAChosenOneIsDrawnAtOnce) {
    manager(0);
    step();
    EXPECT_EQ(shown(), "weapon3");
    EXPECT_TRUE(engine.findAny("weapon3")->getComponent<Animation>()->isPlaying("RocketLauncher_On"));
}

TEST_F(SwitchTest, ASceneChoiceOfWeaponIsDrawnAtStart) {
    manager(2);
    step();
    EXPECT_EQ(shown(), "weapon2");
}

TEST_F(SwitchTest, NoSwitchWhileARifleIsAimedAndKeysWorkAfterTheWheel) {
    WeaponManager& m = manager(1);
    step();
    press("Aim");
    step();
    // Putting the weapon away with 0 is refused while aiming too, not just a change to another
    // one.
    for (const char* k : {"2", "3", "0"}) {
        pressKey(k);
        EXPECT_EQ(shown(), "weapon1") << k;
    }
    scroll(1.f);
    EXPECT_EQ(shown(), "weapon1") << "the wheel too";
    press("Aim");
    step();
    scroll(1.f);
    EXPECT_EQ(shown(), "weapon2");
    pressKey("1");
    EXPECT_EQ(shown(), "weapon1") << "a number key answers after the wheel";
    pressKey("0");
    EXPECT_EQ(shown(), "");
    // Empty hands do not change the remembered number. The wheel goes on from weapon 1, which is
    // why one notch back gives 3.
    EXPECT_EQ(m.current_Weapon, 1);
    scroll(-1.f);
    EXPECT_EQ(shown(), "weapon3") << "back from 1 wraps to 3";
    scroll(1.f);
    EXPECT_EQ(shown(), "weapon1") << "forward from 3 wraps to 1";
}

TEST_F(SwitchTest, TheSniperMaySwitchWhileItsScopeRisesAndTheSameKeyTwiceDoesNothing) {
    manager(2);
    step();
    press("Aim", 0.05);
    // While svumode is 5 the scope is not up yet and aim is still false, so the switch is allowed.
    // It is the finished aim that blocks one.
    ASSERT_EQ(engine.findAny("weapon2")->getComponent<SnaiperRifle>()->svumode, 5);
    pressKey("3", 0.05);
    EXPECT_EQ(shown(), "weapon3");
    pressKey("3");
    step(30);
    EXPECT_FALSE(engine.findAny("weapon3")->getComponent<Animation>()->isPlaying("RocketLauncher_On"))
        << "not played again";
}

class TemplateTest : public ArenaFixture {};

TEST_F(TemplateTest, MarksSparksAndBurstsEndOnTheirOwn) {
    // Copies of the effect templates must not pile up.
    for (const Template& t : {arenaMetalHitTemplate(), arenaMetalSparksTemplate(), arenaBurstTemplate()})
        engine.instantiate(t, vec3(0.f, 0.f, 30.f), quat(1.f, 0.f, 0.f, 0.f));
    // The sparks are short-lived and must be gone by now, while the mark has to remain to be seen.
    run(1.5);
    EXPECT_EQ(engine.find("MetalSparks(Clone)"), nullptr);
    EXPECT_NE(engine.find("metalHit(Clone)"), nullptr);
    // Together with the 1.5 s before, this goes past the mark's lifetime by a clear margin.
    run(kArenaMarkSeconds);
    EXPECT_EQ(engine.find("metalHit(Clone)"), nullptr);
    EXPECT_EQ(engine.find("RocketBurst(Clone)"), nullptr);
}

TEST_F(TemplateTest, MarksAndSparksGoThroughTheSharedTimedRemovalAndTheRocketBurstHasItsBall) {
    Ref<SceneObject> mark = engine.instantiate(arenaMetalHitTemplate(), vec3(0.f), quat(1.f, 0.f, 0.f, 0.f));
    Ref<SceneObject> sparks = engine.instantiate(arenaMetalSparksTemplate(), vec3(0.f), quat(1.f, 0.f, 0.f, 0.f));
    ASSERT_NE(mark->getComponent<waitAndDestroy>(), nullptr);
    EXPECT_EQ(mark->getComponent<waitAndDestroy>()->waitTime, kArenaMarkSeconds);
    ASSERT_NE(sparks->getComponent<waitAndDestroy>(), nullptr);

    Ref<SceneObject> burst = engine.instantiate(arenaBurstTemplate(), vec3(0.f, 0.f, 30.f), quat(1.f, 0.f, 0.f, 0.f));
    Transform* ball = burst->transform().find("GraphicExplosion");
    ASSERT_NE(ball, nullptr);
    ASSERT_NE(ball->object().getComponent<GraphicExplosion>(), nullptr);
    const MeshRenderer* r = ball->object().getComponent<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->material.shader, MaterialShader::Burst);
    step(10, 0.05);
    EXPECT_NEAR(r->material.getVector("_Range").x, 1.f, 1e-4f) << "driven every frame";
}

}  // namespace
}  // namespace sp::test
