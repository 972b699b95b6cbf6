// The player's health and its hooks into the mission (rewarded offer, failure dialog), its death,
// and walking with the character controller.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/kit/KitArmory.h"
#include "platform/kit/KitCameraRig.h"
#include "platform/kit/KitLookInput.h"
#include "platform/kit/KitPlayer.h"
#include "platform/kit/KitPlayerMotor.h"
#include "platform/kit/KitTypes.h"
#include "platform/physics/scene/PhysicsSystem.h"
#include "support/EngineFixture.h"

namespace sp::test {
namespace {

// Stands in for the game's mission controller: it counts the offers and dialogs it is asked for.
struct GameManager : Component {
    int offers = 0;
    int failedStarts = 0;
    GameManager() {
        // Both hooks are exposed by name, so these strings must match the names the player calls.
        exposeMethod("ShowRewardedDialog", [this] { ++offers; });
        exposeRoutine("Failed_Dialog", [this] { return failed(); });
    }
    Routine failed() {
        ++failedStarts;
        // The wait keeps the routine alive after it has been counted, which lets the death test
        // still see one running routine.
        co_await wait::seconds(3.0);
    }
};

class KitPlayerTest : public EngineFixture {
protected:
    // Runs before the constructor of the derived walk fixture, so the physics system is in place
    // when that one creates its floor and body.
    KitPlayerTest() { physics = &engine.addSystem<PhysicsSystem>(engine); }

    // The object name is a parameter because one test puts the component on a differently named
    // object to show that the name does not matter.
    GameManager& manager(const std::string& objectName = "EnemyManager") {
        return engine.createObject(objectName).addComponent<GameManager>();
    }
    // A player body with a camera (rig and look input) and an armory object under it.
    KitPlayer& player(float hp = 100.f) {
        SceneObject& body = engine.createObject("Player");
        body.setTag("Player");
        KitPlayer& p = body.addComponent<KitPlayer>();
        p.hitPoints = hp;
        SceneObject& cam = engine.createObject("MainCamera", &body.transform());
        cam.transform().setLocalPosition(vec3(0, 0.7f, 0));
        cam.addComponent<KitCameraRig>();
        cam.addComponent<KitLookInput>();
        // The death test looks up "MainCamera" under the player and "Weapons" under the camera, so
        // these names and this nesting must stay.
        engine.createObject("Weapons", &cam.transform()).addComponent<KitArmory>();
        return p;
    }
    // Size is the full extent and pos the centre: a floor 1 high centred at y = -0.5 has its top
    // at y = 0.
    SceneObject& box(const std::string& name, const vec3& pos, const vec3& size) {
        auto& o = engine.createObject(name);
        o.transform().setPosition(pos);
        o.addComponent<BoxCollider>(size);
        return o;
    }
    PhysicsSystem* physics = nullptr;
};

TEST_F(KitPlayerTest, RewardedOfferIsMadeOnceAfterAHitLeavesTheHealthLow) {
    GameManager& gm = manager();
    KitPlayer& p = player(30.f);
    p.ApplyDamage(10.f, nullptr, false);  // 20 left: not low yet
    p.ApplyDamage(5.f, nullptr, false);   // 15 left: still not below
    EXPECT_EQ(gm.offers, 0);
    p.ApplyDamage(1.f, nullptr, false);
    EXPECT_EQ(gm.offers, 1) << "14 left: offered at once, before the next hit";
    EXPECT_TRUE(p.offerMade());
    EXPECT_FLOAT_EQ(p.hitPoints, 14.f) << "the offer does not undo the hit";
    p.ApplyDamage(2.f, nullptr, false);
    EXPECT_EQ(gm.offers, 1) << "the bound event is not raised again";
    p.ApplyDamage(20.f, nullptr, false);
    EXPECT_TRUE(p.dead);
    EXPECT_EQ(gm.offers, 1);
}

TEST_F(KitPlayerTest, RewardedOfferNeedsAHitThatLeavesThePlayerAliveBelowFifteen) {
    struct Case {
        float hp, damage;
        bool offer;
    };
    const Case cases[] = {
        {100.f, 0.5f, false},
        {15.5f, 0.5f, false},
        {15.4f, 0.5f, true},
        // Against the hard soldiers' 12 a shot: 16, then 4 with the offer up, not 16, 4, dead.
        {16.f, 12.f, true},
        {5.f, 4.9f, true},
        {12.f, 12.f, false},
        {4.f, 12.f, false},
    };
    for (const Case& c : cases) {
        engine.clear();
        GameManager& gm = manager();
        KitPlayer& p = player(c.hp);
        p.ApplyDamage(c.damage, nullptr, false);
        EXPECT_EQ(gm.offers, c.offer ? 1 : 0) << c.damage << " at " << c.hp << " hit points";
        EXPECT_EQ(p.dead, c.hp <= c.damage);
    }
}

TEST_F(KitPlayerTest, NoOfferWhileDeadOrInGodMode) {
    GameManager& gm = manager();
    KitPlayer& dead = player(10.f);
    // The flag alone has to block the hit: health stays at 10, a value that would otherwise bring
    // an offer.
    dead.dead = true;
    dead.ApplyDamage(1.f, nullptr, false);
    EXPECT_EQ(gm.offers, 0);
    EXPECT_FLOAT_EQ(dead.hitPoints, 10.f);

    KitPlayer& god = player(10.f);
    god.godMode = true;
    // God mode must stop the hit before the offer is considered, since 10 hit points lie inside
    // the offer range.
    god.ApplyDamage(50.f, nullptr, false);
    EXPECT_EQ(gm.offers, 0);
    EXPECT_FLOAT_EQ(god.hitPoints, 10.f) << "enemies cannot hurt a player in god mode";
    // This entry point skips the god mode check but still goes through the offer: 10 - 4 = 6, and
    // the hit landed on 10.
    god.receiveDamage(4.f, nullptr, false);
    EXPECT_FLOAT_EQ(god.hitPoints, 6.f) << "the drive protocol's damage ignores god mode";
    EXPECT_EQ(gm.offers, 1);
}

TEST_F(KitPlayerTest, ANewMissionMayMakeTheOfferAgain) {
    engine.registerScene({3, "Mission", [](Engine& e) {
                              e.createObject("EnemyManager").addComponent<GameManager>();
                              e.createObject("Player").addComponent<KitPlayer>().hitPoints = 12.f;
                          }});
    // Loading the scene again creates a new player and a new manager, so the made offer must not
    // survive in anything that outlives the scene.
    for (int mission = 0; mission < 2; ++mission) {
        ASSERT_TRUE(engine.loadSceneNow(3));
        KitPlayer* p = engine.findObjectOfType<KitPlayer>();
        GameManager* gm = engine.findObjectOfType<GameManager>();
        ASSERT_TRUE(p && gm);
        p->ApplyDamage(1.f, nullptr, false);
        // Lands on 11, still in the offer range, so a count of 1 shows the offer is limited per
        // player and not by health.
        p->ApplyDamage(1.f, nullptr, false);
        EXPECT_EQ(gm->offers, 1) << "mission " << mission;
    }
}

TEST_F(KitPlayerTest, TheMissionControllerIsFoundWhereverItSits) {
    GameManager& gm = manager("MissionControl");
    KitPlayer& p = player(5.f);
    p.ApplyDamage(1.f, nullptr, false);
    EXPECT_EQ(gm.offers, 1);
}

TEST_F(KitPlayerTest, WithoutAMissionControllerTheHooksOnlyLog) {
    KitPlayer& p = player(10.f);
    p.ApplyDamage(5.f, nullptr, false);
    // Lands on 5, which is also in the offer range, yet the two hits together may log only two
    // lines.
    p.ApplyDamage(50.f, nullptr, false);
    EXPECT_TRUE(p.dead);
    // An offer that nobody received does not count as made.
    EXPECT_FALSE(p.offerMade());
    EXPECT_EQ(logsWith("GameManager").size(), 2u) << "one line for the offer, one for the dialog";
}

TEST_F(KitPlayerTest, DeathStartsTheFailureDialogOnceAndStopsTheControls) {
    GameManager& gm = manager();
    KitPlayer& p = player(30.f);
    step();
    Transform& cam = *p.transform().find("MainCamera");
    Ref<Transform> attacker = &engine.createObject("Enemy").transform();
    p.ApplyDamage(45.f, attacker.get(), false);
    EXPECT_TRUE(p.dead);
    // Player health stops at zero: 30 - 45 gives 0, not -15.
    EXPECT_FLOAT_EQ(p.hitPoints, 0.f);
    EXPECT_EQ(p.lastAttacker(), attacker.get());
    EXPECT_EQ(gm.failedStarts, 1);
    EXPECT_EQ(engine.routineCount(), 1u) << "the dialog routine runs on the mission controller";
    // Both damage entry points are tried on the dead player, because either one could start a
    // second dialog.
    p.ApplyDamage(10.f, nullptr, false);
    p.receiveDamage(10.f, nullptr, false);
    EXPECT_EQ(gm.failedStarts, 1);

    EXPECT_FALSE(cam.object().getComponent<KitLookInput>()->enabled()) << "the look stops";
    EXPECT_FALSE(cam.find("Weapons")->object().activeSelf()) << "the weapons go away";
    // The camera falls over time, so the test waits before comparing its height and roll with the
    // rig's final values.
    run(1.5);
    KitCameraRig& rig = *cam.object().getComponent<KitCameraRig>();
    EXPECT_TRUE(rig.fallen());
    EXPECT_NEAR(cam.localPosition().y, rig.deadHeight, 1e-4);
    EXPECT_NEAR(deltaAngle(0.f, cam.localEulerAngles().z), rig.deadRoll, 0.5f);
}

TEST_F(KitPlayerTest, HealingIsCappedAndNeedsALivingPlayer) {
    struct Case {
        float hp, amount, expected;
    };
    const Case cases[] = {{50.f, 30.f, 80.f}, {90.f, 30.f, 100.f}, {100.f, 10.f, 100.f},
                          {50.f, 0.f, 50.f},  {50.f, -5.f, 50.f},  {50.f, NAN, 50.f}};
    for (const Case& c : cases) {
        KitPlayer& p = player(c.hp);
        p.Heal(c.amount, false);
        EXPECT_FLOAT_EQ(p.hitPoints, c.expected) << c.hp << " + " << c.amount;
    }
    EXPECT_EQ(logsWith("heal of").size(), 2u) << "the negative and the NaN amounts";

    KitPlayer& p = player(10.f);
    p.ApplyDamage(20.f, nullptr, false);
    ASSERT_TRUE(p.dead);
    p.Heal(80.f, false);
    EXPECT_FLOAT_EQ(p.hitPoints, 0.f);
    EXPECT_TRUE(p.dead);
}

TEST_F(KitPlayerTest, UnusableDamageIsIgnoredWithALogLine) {
    KitPlayer& p = player(50.f);
    p.ApplyDamage(-10.f, nullptr, false);
    p.ApplyDamage(NAN, nullptr, false);
    // Infinity is refused like NaN and does not act as a certain kill.
    p.ApplyDamage(INFINITY, nullptr, false);
    EXPECT_FLOAT_EQ(p.hitPoints, 50.f);
    EXPECT_FALSE(p.dead);
    EXPECT_EQ(logsWith("damage of").size(), 3u);
}

class KitPlayerWalkTest : public KitPlayerTest {
protected:
    KitPlayerWalkTest() {
        box("Floor", {0, -0.5f, 0}, {40, 1, 40});
        body = &engine.createObject("Player");
        body->setLayer(kLayerPlayer);
        // Half of the 1.8 capsule height is 0.9, so the body starts 0.02 above the floor and drops
        // the rest during the steps below.
        body->transform().setPosition({0, 0.92f, 0});
        body->addComponent<CapsuleCollider>(0.4f, 1.8f);
        body->addComponent<CharacterController>();
        kit = &body->addComponent<KitPlayer>();
        motor = &body->addComponent<KitPlayerMotor>();
        step(10);  // settle on the floor
    }
    // Holds a key for the given time. The closing step lets the release be processed before the
    // caller measures or holds another key.
    void hold(const char* key, double seconds) {
        engine.input().queue({InputEvent::Kind::KeyDown, key});
        run(seconds);
        engine.input().queue({InputEvent::Kind::KeyUp, key});
        step();
    }
    SceneObject* body = nullptr;
    KitPlayer* kit = nullptr;
    KitPlayerMotor* motor = nullptr;
};

TEST_F(KitPlayerWalkTest, WalksWhereItFacesAtWalkingSpeed) {
    const vec3 start = body->transform().position();
    hold("w", 1.0);
    const vec3 d = body->transform().position() - start;
    // One second of walking should cover walkSpeed metres along +Z; the tolerance leaves room for
    // starting up and for the extra step in hold().
    EXPECT_NEAR(d.z, motor->walkSpeed, 0.3f);
    EXPECT_NEAR(d.x, 0.f, 0.05f);
    EXPECT_NEAR(body->transform().position().y, start.y, 0.05f) << "stays on the floor";
    EXPECT_TRUE(motor->grounded());

    body->transform().setEulerAngles({0, 90, 0});  // now facing +X
    const vec3 turned = body->transform().position();
    hold("w", 0.5);
    hold("a", 0.5);  // strafing left of +X is +Z
    const vec3 e = body->transform().position() - turned;
    // Half a second on each key gives half of walkSpeed on each axis, so a wrong strafe direction
    // shows up in z alone.
    EXPECT_NEAR(e.x, motor->walkSpeed * 0.5f, 0.3f);
    EXPECT_NEAR(e.z, motor->walkSpeed * 0.5f, 0.3f);
}

TEST_F(KitPlayerWalkTest, AWallStopsItAndJumpingLeavesTheGround) {
    box("Wall", {0, 1, 3}, {10, 2, 0.5f});
    hold("w", 2.0);
    // The wall's near face is half its 0.5 depth in front of z = 3, and the capsule stops one
    // radius short of that: 3 - 0.25 - 0.4 = 2.35.
    EXPECT_NEAR(body->transform().position().z, 3.f - 0.25f - 0.4f, 0.1f);

    const float y = body->transform().position().y;
    engine.input().queue({InputEvent::Kind::KeyDown, "space"});
    // The height is checked while the body is still in the air; the key is released before the
    // landing so that it does not jump again.
    step(15);
    EXPECT_GT(body->transform().position().y, y + 0.5f);
    engine.input().queue({InputEvent::Kind::KeyUp, "space"});
    run(1.5);
    EXPECT_NEAR(body->transform().position().y, y, 0.05f) << "and lands again";
}

TEST_F(KitPlayerWalkTest, TheDeadDoNotWalk) {
    kit->ApplyDamage(500.f, nullptr, false);
    // Measured after the lethal hit, so that only movement caused by the key counts.
    const vec3 start = body->transform().position();
    hold("w", 1.0);
    EXPECT_NEAR(glm::length(body->transform().position() - start), 0.f, 0.02f);
}

}  // namespace
}  // namespace sp::test
