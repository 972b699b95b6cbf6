// The arena's player health, fade, pause menu, robot sequence and sound switch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "actors/Explosion.h"
#include "actors/Robot_Gun.h"
#include "actors/Robot_Move.h"
#include "arena/ArenaControl.h"
#include "arena/ArenaFixture.h"
#include "arena/Crosshair.h"
#include "arena/DeathNotice.h"
#include "arena/Listener_Control.h"
#include "arena/Pause.h"

namespace sp::test {
namespace {

class HealthTest : public ArenaFixture {
protected:
    HealthTest() {
        for (int i = 0; i < 7; ++i) engine.registerScene({i, "Scene" + std::to_string(i), [](Engine&) {}});
        // The scene is loaded before anything is built, so that the player and the objects after
        // it belong to scene 6.
        engine.loadSceneNow(6);
        makePlayer();
        health = &body->addComponent<Health>();
        fade = &body->addComponent<Health_BlackTexture>();
        hp = &engine.createObject("hptext").addComponent<ui::ScreenText>();
        health->HP = hp;
        SceneObject& rig = engine.createObject("camera");
        rig.addComponent<Animation>().addClip(clip("Die", 0.5f));
        health->camera = &rig;
    }
    Health* health = nullptr;
    Health_BlackTexture* fade = nullptr;
    ui::ScreenText* hp = nullptr;
};

TEST_F(HealthTest, EachFrameOfABlastCallsDelSoTheReadoutEndsNearSixty) {
    SceneObject& blast = engine.createObject("Blast");
    blast.transform().setPosition(vec3(2.f, 0.f, 0.f));
    blast.addComponent<Explosion>().Radius = 4.f;
    // The second argument is the frame length, and the expected damage depends on it: a blast
    // living 0.2 s spans about ten frames of 0.02 s.
    run(0.5, 1.0 / 50.0);
    EXPECT_EQ(engine.find("Blast"), nullptr) << "the blast lived 0.2 s";
    // Ten calls of 4 take 40 from 100 and leave 60. The tolerance of 4.1 allows for one call more
    // or fewer, since the blast's last frame falls on the edge of its lifetime.
    EXPECT_NEAR(health->player_health, 60.f, 4.1f) << "about ten calls of 4";
    EXPECT_LT(health->player_health, 70.f);
}

TEST_F(HealthTest, FireTakesHealthPerPhysicsStepNotPerFrame) {
    SceneObject& fire = engine.createObject("Fire");
    fire.setTag("Fire");
    auto& box = fire.addComponent<BoxCollider>(vec3(3.f));
    box.isTrigger = true;
    auto& rb = fire.addComponent<Rigidbody>();
    // Kinematic and without gravity, the fire stays around the player for the whole second instead
    // of falling away.
    rb.isKinematic = true;
    rb.useGravity = false;
    // A hundred frames a second over one second: fifty physics steps.
    step(100, 0.01);
    // Fifty steps at 1 health each leave 50. Counted per frame, the hundred frames would have
    // taken all 100 and killed the player.
    EXPECT_NEAR(health->player_health, 50.f, 1.5f);
    EXPECT_FALSE(health->dead());
}

struct ReadoutCase {
    float health;
    const char* text;
};
class ReadoutTest : public ::testing::TestWithParam<ReadoutCase> {};
TEST_P(ReadoutTest, RoundsToTheNearestWholeNumberHalvesToEven) {
    EXPECT_EQ(Health::readout(GetParam().health), GetParam().text);
}
INSTANTIATE_TEST_SUITE_P(Values, ReadoutTest,
                         ::testing::Values(ReadoutCase{100.f, "100"}, ReadoutCase{57.4f, "57"}, ReadoutCase{2.5f, "2"},
                                           ReadoutCase{3.5f, "4"}, ReadoutCase{0.4f, "0"}, ReadoutCase{-0.4f, "0"},
                                           ReadoutCase{0.f, "0"}));

TEST_F(HealthTest, AtPointFourThePlayerLivesAtZeroItDiesFadesAndLeavesAfterASecond) {
    // The readout rounds 0.4 to "0", but death is decided on the value itself, so a player can be
    // alive with a zero on the screen.
    health->player_health = 0.4f;
    step(3);
    EXPECT_EQ(hp->text, "0");
    EXPECT_FALSE(health->dead());
    EXPECT_EQ(fade->change_speed, 0.f);

    health->player_health = 0.f;
    // Death is noticed in this frame: the fade gets its speed and the camera's clip starts
    // together, and the one-second delay begins.
    step(1, 0.1);
    EXPECT_TRUE(health->dead());
    EXPECT_EQ(fade->change_speed, 1.f);
    EXPECT_TRUE(health->camera->getComponent<Animation>()->isPlaying("Die"));
    step(5, 0.1);
    // At speed 1 five frames of 0.1 s darken by about 0.5. The tolerance is a little over one
    // frame's worth, for whether the frame of death counts.
    EXPECT_NEAR(fade->opacity(), 0.5f, 0.11f) << "darkening over a second";
    EXPECT_EQ(engine.activeSceneIndex(), 6);
    health->player_health = -20.f;  // more damage while dead is held at the floor
    // These frames bring the time since death to about 1.1 s, just past the delay, so the scene
    // change must have happened.
    step(5, 0.1);
    EXPECT_EQ(engine.activeSceneIndex(), 0);
}

TEST_F(HealthTest, DeathSaysWhatHappenedOverTheFadeWithinItsSecond) {
    auto& notice = body->addComponent<DeathNotice>();
    notice.health = health;
    notice.fade = fade;
    engine.prefs().setInt("Score", 1);
    step(3);
    EXPECT_EQ(notice.opacity(), 0.f) << "nothing while alive";
    const size_t alive = gui->canvas().vertices().size();
    health->player_health = 0.f;
    step(40);  // two thirds of the fade's second
    EXPECT_EQ(engine.activeSceneIndex(), 6);
    EXPECT_FLOAT_EQ(notice.opacity(), 1.f) << "whole before the splash";
    EXPECT_GT(gui->canvas().vertices().size(), alive + 4 * (DeathNotice::headline().size() + 10))
        << "the words are drawn, not just the fade";
    EXPECT_EQ(DeathNotice::robotsLine(engine.prefs().getInt("Score")), "ROBOTS DESTROYED  1 / 2");
    EXPECT_EQ(DeathNotice::robotsLine(7), "ROBOTS DESTROYED  2 / 2") << "an old count beyond the arena's two";
    run(0.4);
    EXPECT_EQ(engine.activeSceneIndex(), 0) << "the fade's second is kept";
}

TEST_F(HealthTest, AWhilePausedDeathWaitsAndABodyWithARigidBodyKeepsZeroWithoutDying) {
    health->player_health = 0.f;
    // Death has to begin before time is stopped; otherwise the wait below would test nothing.
    step();
    engine.time().timeScale = 0.f;
    // Two hundred frames are more than three seconds at the default frame length, well over the
    // delay. The player stays only because the delay counts scaled time.
    step(200);
    EXPECT_EQ(engine.activeSceneIndex(), 6) << "the death delay waits for time";
    engine.time().timeScale = 1.f;

    SceneObject& other = engine.createObject("Dummy");
    auto& rb = other.addComponent<Rigidbody>();
    rb.isKinematic = true;
    auto& h = other.addComponent<Health>();
    h.player_health = -5.f;
    // The dummy gets a working camera too, so that its rigid body is what sets it apart from a
    // player who dies.
    h.camera = health->camera.get();
    // Two frames are enough to lift -5 to the floor of 0, and too few for the first player's
    // resumed death to finish and replace the scene.
    step(2);
    EXPECT_EQ(h.player_health, 0.f);
    EXPECT_EQ(h.deathSeconds(), 0.f);
}

TEST_F(HealthTest, ARobotsShotTakesTheBulletDamageOfTheArenaPlayer) {
    health->bullet_damage = 7;
    SceneObject& robot = engine.createObject("Robot");
    robot.transform().setPosition(vec3(0.f, 0.f, 10.f));
    auto& move = robot.addComponent<Robot_Move>();
    // At 10 away the robot is inside its shooting distance of 20 and still outside its stopping
    // distance of 5, so it may fire while it walks.
    move.stop_distance = 5.f;
    move.shoot_distance = 20.f;
    SceneObject& muzzle = engine.createObject("Muzzle", &robot.transform());
    muzzle.transform().setRotation(glm::angleAxis(glm::pi<float>(), kUp));  // facing the player
    auto& gun = robot.addComponent<Robot_Gun>();
    gun.robot_move = &move;
    gun.spawn = &muzzle.transform();
    // No spread, so that each shot can be counted as a hit.
    gun.Accuracy = 0.f;
    run(1.2);
    EXPECT_TRUE(move.CanShoot);
    ASSERT_GE(gun.shotsFired(), 1);
    // The loss is checked against the robot's own shot count, so the case does not depend on how
    // many fit into 1.2 s: one shot leaves 93, two leave 86.
    EXPECT_FLOAT_EQ(health->player_health, 100.f - 7.f * static_cast<float>(gun.shotsFired()));
}

TEST_F(HealthTest, ARobotMeasuresDistanceFromTheArenaPlayerWithoutTheKitsRig) {
    Robot_Destroy& robot = robotAhead(10.f);
    step();
    robot.ReceiveDamageonDistance(50.f);
    // At a distance of 10 a blow of 50 costs the robot 5 health. The log check that follows shows
    // that it did find a player to measure from.
    EXPECT_NEAR(robot.Robot_health, 95.f, 0.01f);
    EXPECT_TRUE(logsWith("damage by distance is ignored").empty());
}

class OverlayProbe : public Component {
public:
    vec4 seen{-1.f};
    void onGUI() override { seen = gui::color(); }
};

TEST_F(HealthTest, TheOverlayPutsTheGuiColourBack) {
    fade->change_speed = 1.f;
    auto& probe = engine.createObject("Probe").addComponent<OverlayProbe>();
    // Twenty default frames are about a third of a second, so at speed 1 the overlay is clearly
    // visible. An overlay still at zero could not show whether it restores the colour.
    step(20);
    EXPECT_GT(fade->opacity(), 0.2f);
    EXPECT_EQ(probe.seen, vec4(1.f)) << "GUI drawn after the overlay is not tinted by it";
}

class PauseTest : public ArenaFixture {
protected:
    PauseTest() {
        for (int i = 0; i < 7; ++i) engine.registerScene({i, "Scene" + std::to_string(i), [](Engine&) {}});
        engine.loadSceneNow(6);
        makePlayer();
        cross = &cam->addComponent<Crosshair>();
        blur = &cam->addComponent<CameraBlur>();
        // The blur starts off, so finding it on later proves that pausing enabled it.
        blur->setEnabled(false);
        weapons = &engine.createObject("weapons");
        hud = &engine.createObject("gui");
        pause = &engine.createObject("ArenaPause").addComponent<Pause>();
        pause->weapons = weapons;
        pause->gui = hud;
    }
    // The button events carry no position, so the pointer is moved first. Each event gets its own
    // frame, which lets the menu see the press and the release separately.
    void tap(vec2 at) {
        InputEvent move{InputEvent::Kind::MouseMove};
        move.value = at;
        engine.input().queue(move);
        step();
        engine.input().queue(InputEvent{InputEvent::Kind::MouseDown});
        step();
        engine.input().queue(InputEvent{InputEvent::Kind::MouseUp});
        step();
    }
    // Checks all that pausing changes, in both directions. The blur and the cursor go on while the
    // rest goes off, so a resume that forgets one of them fails here.
    void expectPaused(bool paused) {
        EXPECT_EQ(pause->menu, paused);
        EXPECT_EQ(engine.time().timeScale, paused ? 0.f : 1.f);
        EXPECT_EQ(bodyLook->enabled(), !paused);
        EXPECT_EQ(camLook->enabled(), !paused);
        EXPECT_EQ(cross->enabled(), !paused);
        EXPECT_EQ(blur->enabled(), paused);
        EXPECT_EQ(weapons->activeSelf(), !paused);
        EXPECT_EQ(hud->activeSelf(), !paused);
        EXPECT_EQ(pause->cursorShown(), paused);
    }
    Pause* pause = nullptr;
    Crosshair* cross = nullptr;
    CameraBlur* blur = nullptr;
    SceneObject* weapons = nullptr;
    SceneObject* hud = nullptr;
};

// Both buttons are 280 wide around the centre line at 640 and 80 tall. Continue ends at 290 while
// Menu already starts at 275, so they share a strip of 15 pixels that the taps in later cases have
// to respect.
TEST_F(PauseTest, ButtonRectanglesOnA720pScreen) {
    const Rect c = Pause::continueRect(1280, 720), m = Pause::menuRect(1280, 720);
    EXPECT_EQ(c.x, 500.f);
    EXPECT_EQ(c.right(), 780.f);
    EXPECT_EQ(c.y, 210.f);
    EXPECT_EQ(c.bottom(), 290.f);
    EXPECT_EQ(m.x, 500.f);
    EXPECT_EQ(m.right(), 780.f);
    EXPECT_EQ(m.y, 275.f);
    EXPECT_EQ(m.bottom(), 355.f);
}

TEST_F(PauseTest, PauseFreezesAndContinueResumesAndATapOnTheOverlapIsContinueAlone) {
    engine.time().timeScale = 0.3f;  // left over from somewhere: a fresh arena runs at full speed
    step();
    EXPECT_EQ(engine.time().timeScale, 1.f);
    press("Pause");
    expectPaused(true);
    press("Pause");
    expectPaused(false);

    press("Pause");
    // A height of 250 lies in Continue alone, since Menu starts at 275.
    tap(vec2(640.f, 250.f));
    expectPaused(false);

    press("Pause");
    tap(vec2(640.f, 282.f));  // inside both rectangles
    expectPaused(false);
    // A scene change asked for by Menu would have taken effect within these frames.
    step(2);
    EXPECT_EQ(engine.activeSceneIndex(), 6) << "Menu did not fire as well";
}

TEST_F(PauseTest, LeavingTheAppOpensTheMenuAndComingBackKeepsItOpen) {
    step();
    engine.setAppPaused(AppPause::FocusLost, true);
    // A frame runs while focus is away, so that the loss is noticed before it is taken back.
    step();
    engine.setAppPaused(AppPause::FocusLost, false);
    step();
    expectPaused(true);
    press("Pause");
    expectPaused(false);
}

TEST_F(PauseTest, SettingsOpenOverThePausedArenaFromTheirOwnButton) {
    int opened = 0;
    // The hook is static and this function refers to a local counter. It is cleared again before
    // the checks below, so no later case can call into a variable that is gone.
    Pause::openSettings = [&](Engine&, std::function<void()>) { ++opened; };
    const Rect s = Pause::settingsRect(1280, 720), m = Pause::menuRect(1280, 720);
    EXPECT_GE(s.y, m.bottom()) << "clear of Menu";
    press("Pause");
    tap(vec2(640.f, s.y + 40.f));
    Pause::openSettings = nullptr;
    EXPECT_EQ(opened, 1);
    expectPaused(true);
    EXPECT_EQ(engine.activeSceneIndex(), 6);
}

TEST_F(PauseTest, MenuLeavesForTheSplashWithTheCursorShown) {
    press("Pause");
    // A height of 340 is inside Menu, which reaches to 355, and well below the end of Continue at
    // 290.
    tap(vec2(640.f, 340.f));
    step();
    EXPECT_EQ(engine.activeSceneIndex(), 0);
    // Time has to run again on leaving, or the next scene would start frozen.
    EXPECT_EQ(engine.time().timeScale, 1.f);
}

struct ScoreCase {
    int score;
    bool robot1, robot2;
    int scoreAfter;
};

class ArenaControlTest : public ArenaFixture, public ::testing::WithParamInterface<ScoreCase> {
protected:
    ArenaControlTest() {
        for (int i = 0; i < 7; ++i) engine.registerScene({i, "Scene" + std::to_string(i), [](Engine&) {}});
        engine.loadSceneNow(6);
        control = &engine.createObject("ArenaControl").addComponent<ArenaControl>();
        r1 = &engine.createObject("robot1");
        r2 = &engine.createObject("robot2");
        r1->setActive(false);
        r2->setActive(false);
        control->robot1 = r1;
        control->robot2 = r2;
    }
    ArenaControl* control = nullptr;
    SceneObject *r1 = nullptr, *r2 = nullptr;
};

TEST_P(ArenaControlTest, TheStoredScorePicksTheRobotAndTheArenaIsNeverEmpty) {
    engine.prefs().setInt("Score", GetParam().score);
    step();
    EXPECT_EQ(r1->activeSelf(), GetParam().robot1);
    EXPECT_EQ(r2->activeSelf(), GetParam().robot2);
    EXPECT_EQ(engine.prefs().getInt("Score"), GetParam().scoreAfter);
}

// A score of 0 calls the first robot and 1 the second. Anything else, whether 2, 7 or -1, starts
// over: the first robot comes and the score is written back as 0.
INSTANTIATE_TEST_SUITE_P(Scores, ArenaControlTest,
                         ::testing::Values(ScoreCase{0, true, false, 0}, ScoreCase{1, false, true, 1},
                                           ScoreCase{2, true, false, 0}, ScoreCase{7, true, false, 0},
                                           ScoreCase{-1, true, false, 0}));

// This case runs once and without a parameter, although the fixture carries one, so GetParam must
// not be called here.
TEST_F(ArenaControlTest, TheFirstRobotsFallBringsTheSecondAndQResetsAndLeaves) {
    step();
    ASSERT_TRUE(r1->activeSelf());
    engine.prefs().setInt("Score", 1);  // as the first robot's death writes it
    step();
    EXPECT_TRUE(r2->activeSelf());
    // During play a score of 2 is left alone, unlike at the start, where it would begin a new
    // round. The second robot is switched off by hand to stand for its fall.
    engine.prefs().setInt("Score", 2);
    r2->setActive(false);
    step();
    EXPECT_FALSE(r2->activeSelf()) << "after the second no robot comes back";

    // The score is set to 1 so that the reset to 0 by the key can be seen.
    engine.prefs().setInt("Score", 1);
    pressKey("q");
    step();
    EXPECT_EQ(engine.activeSceneIndex(), 0);
    EXPECT_EQ(engine.prefs().getInt("Score"), 0);
}

struct SoundCase {
    int stored;  // -1: no key
    bool heard;
};
class ListenerTest : public ArenaFixture, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(ListenerTest, SoundUnlessTheStoreSaysZero) {
    if (GetParam().stored >= 0) engine.prefs().setInt("audio", GetParam().stored);
    SceneObject& ears = engine.createObject("Ears");
    auto& listener = ears.addComponent<AudioListener>();
    ears.addComponent<Listener_Control>();
    // A shot's worth of sound in the player's own ears.
    auto& gun = engine.createObject("Speaker").addComponent<AudioSource>(makeClip("shot",
                                                                                  std::vector<float>(22050, 0.8f)));
    gun.loop = true;
    gun.play();
    step();
    EXPECT_EQ(listener.enabled(), GetParam().heard);
    std::vector<float> out(2 * 1024, 1.f);
    AudioSystem::of(engine)->mixer().mix(out.data(), 1024);
    float peak = 0.f;
    for (float x : out) peak = std::max(peak, std::abs(x));
    if (GetParam().heard)
        EXPECT_NEAR(peak, 0.8f, 0.01f);
    else
        EXPECT_EQ(peak, 0.f) << "a switched-off listener mixes silence";
}

INSTANTIATE_TEST_SUITE_P(Stored, ListenerTest,
                         ::testing::Values(SoundCase{-1, true}, SoundCase{1, true}, SoundCase{0, false},
                                           SoundCase{5, true}));

}  // namespace
}  // namespace sp::test
