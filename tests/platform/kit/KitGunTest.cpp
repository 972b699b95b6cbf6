// Hit-scan guns: rate of fire, magazine and reload timing, what a bullet hits, aim.
#include <gtest/gtest.h>

#include "platform/kit/KitArmory.h"
#include "platform/kit/KitEnemyHealth.h"
#include "platform/kit/KitGun.h"
#include "platform/kit/KitHitZone.h"
#include "platform/kit/KitTypes.h"
#include "platform/physics/scene/PhysicsSystem.h"
#include "platform/render/scene/RenderComponents.h"
#include "support/EngineFixture.h"

namespace sp::test {
namespace {

// Whatever the camera's effects would be told by name.
struct ViewEffects : Component {
    // One entry per shot that kicks the view, so its size can be compared with the number of
    // shots.
    std::vector<float> kicks;
    // Starts at 1, the value expected again once aiming has ended.
    float scale = 1.f;
    ViewEffects() {
        exposeMethod("Kick", [this](const MessageArg& a) { kicks.push_back(messageFloat(a)); });
        exposeMethod("ScaleSensitivity", [this](const MessageArg& a) { scale = messageFloat(a); });
    }
};

// The game's boss robot: it takes bullets by message.
struct RobotStandIn : Component {
    std::vector<float> received;
    RobotStandIn() {
        exposeMethod("ReceiveDamage", [this](const MessageArg& a) {
            // The type is checked strictly: a whole number is recorded as -1 instead of being
            // converted, so sending the wrong type fails the test.
            received.push_back(std::holds_alternative<float>(a) ? std::get<float>(a) : -1.f);
        });
    }
};

// Figures chosen for easy counting: no spread, so shots follow the view exactly; 0.1 s between
// shots, which is 6 frames; and a magazine of 5 that reloads in 1 s. Tests change their own copy.
KitGunStats testStats() {
    KitGunStats s;
    s.name = "Test gun";
    s.damage = 20.f;
    s.spread = 0.f;
    s.range = 50.f;
    s.fireInterval = 0.1f;
    s.magazine = 5;
    s.reloadTime = 1.f;
    s.recoil = 1.5f;
    s.automatic = true;
    s.aimFieldOfView = 30.f;
    return s;
}

class KitGunTest : public EngineFixture {
protected:
    KitGunTest() : physics(engine.addSystem<PhysicsSystem>(engine)) {
        body = &engine.createObject("Player");
        body->setLayer(kLayerPlayer);
        // The body's centre at 1 m plus the camera's 0.7 m puts the eye at 1.7 m, the height at
        // which the targets below are placed.
        body->transform().setPosition({0, 1, 0});
        body->addComponent<CapsuleCollider>(0.4f, 1.8f);
        SceneObject& cam = engine.createObject("MainCamera", &body->transform());
        cam.transform().setLocalPosition({0, 0.7f, 0});  // inside the capsule: bullets leave through it
        camera = &cam.addComponent<SceneCamera>();
        effects = &cam.addComponent<ViewEffects>();
        SceneObject& holder = engine.createObject("Weapons", &cam.transform());
        armory = &holder.addComponent<KitArmory>();
        armory->view = &cam.transform();
        // The body is the owner, so hits name it as the shooter although the bullets start at the
        // camera.
        armory->owner = &body->transform();
    }

    KitGun& makeGun(const KitGunStats& stats = testStats()) {
        SceneObject& o = engine.createObject("Gun", &armory->object().transform());
        KitGun& g = o.addComponent<KitGun>(stats);
        armory->add(g);
        step();    // the armory equips it
        run(0.5);  // and it is drawn
        return g;
    }
    // An enemy with one body zone, its middle at eye height, distance metres ahead.
    KitEnemyHealth& enemy(float distance) {
        SceneObject& root = engine.createObject("Enemy");
        root.transform().setPosition({0, 1.7f, distance});
        KitEnemyHealth& h = root.addComponent<KitEnemyHealth>();
        SceneObject& zone = engine.createObject("Body", &root.transform());
        zone.setLayer(kLayerEnemy);
        zone.addComponent<BoxCollider>(vec3(1, 2, 1));
        zone.addComponent<KitHitZone>();
        return h;
    }
    void press(const char* key) { engine.input().queue({InputEvent::Kind::KeyDown, key}); }
    void release(const char* key) { engine.input().queue({InputEvent::Kind::KeyUp, key}); }
    void mouse(int button, bool down) {
        InputEvent e{down ? InputEvent::Kind::MouseDown : InputEvent::Kind::MouseUp};
        e.index = button;
        engine.input().queue(e);
    }

    PhysicsSystem& physics;
    SceneObject* body = nullptr;
    SceneCamera* camera = nullptr;
    ViewEffects* effects = nullptr;
    KitArmory* armory = nullptr;
};

TEST_F(KitGunTest, AutomaticFireKeepsItsRateWhileHeldAndSemiAutomaticNeedsPresses) {
    KitGunStats stats = testStats();
    // Large enough that no reload interrupts the count of shots.
    stats.magazine = 100;
    KitGun& gun = makeGun(stats);
    press("left ctrl");  // "Attack"
    step(60);            // one second: shots at 0, 0.1, ... 0.9
    release("left ctrl");
    step();
    EXPECT_EQ(gun.shotsFired(), 10);
    EXPECT_EQ(gun.rounds, 90);
    EXPECT_EQ(effects->kicks.size(), 10u);

    // The gun reads its stats live, so the change applies to the next press.
    gun.stats.automatic = false;
    run(0.5);
    press("left ctrl");
    // A full second would allow ten shots at this rate; a single one is expected.
    run(1.0);
    EXPECT_EQ(gun.shotsFired(), 11) << "held, a semi-automatic fires once";
    release("left ctrl");
    step(2);
    press("left ctrl");  // again after more than the interval
    step();
    release("left ctrl");
    step();
    press("left ctrl");  // too soon: 2 frames later
    step();
    release("left ctrl");
    step();
    // Ten automatic shots, one from the long hold and one from the next press. The last press came
    // 2 frames, or 0.03 s, later, less than the interval of 0.1 s.
    EXPECT_EQ(gun.shotsFired(), 12);
}

TEST_F(KitGunTest, AnEmptyMagazineReloadsByItselfAfterTheReloadTime) {
    KitGun& gun = makeGun();
    press("left ctrl");
    // The rounds leave at 0, 0.1, 0.2, 0.3 and 0.4 s, so the reload has been running for about 0.1
    // s when this half second ends.
    step(30);  // five rounds go in 0.4 s
    EXPECT_EQ(gun.shotsFired(), 5);
    EXPECT_EQ(gun.rounds, 0);
    EXPECT_TRUE(gun.reloading());
    // About 0.6 s into the reload, which takes 1 s.
    run(0.5);
    EXPECT_EQ(gun.shotsFired(), 5) << "no shots while reloading, trigger held or not";
    EXPECT_EQ(gun.rounds, 0);
    // About 1.1 s after the reload began. The trigger was never released, so firing has resumed by
    // now.
    run(0.5);
    EXPECT_FALSE(gun.reloading());
    EXPECT_GT(gun.shotsFired(), 5) << "the held trigger fires again once loaded";
    release("left ctrl");
    step();

    // "Reload" refills a part-used magazine; a full one does not reload.
    const int left = gun.rounds;
    // These two checks make sure the magazine is part used; with a full one the key would do
    // nothing and the next part would test nothing.
    ASSERT_GT(left, 0);
    ASSERT_LT(left, gun.stats.magazine);
    press("r");
    step();
    release("r");
    EXPECT_TRUE(gun.reloading());
    run(0.9);
    // Rounds are added in one go at the end: after 0.9 s the count is unchanged, and after 1.1 s
    // the magazine is full.
    EXPECT_EQ(gun.rounds, left);
    run(0.2);
    EXPECT_EQ(gun.rounds, gun.stats.magazine);
    press("r");
    step();
    release("r");
    EXPECT_FALSE(gun.reloading());
}

TEST_F(KitGunTest, BulletsHitZonesRobotsAndBodiesAndEveryShotIsHeard) {
    KitGun& gun = makeGun();
    KitEnemyHealth& target = enemy(10.f);
    // Firing is asked for directly, without input, and true means that a shot left the gun,
    // whether or not it hit.
    ASSERT_TRUE(gun.tryFire());
    EXPECT_FLOAT_EQ(target.hitPoints, 80.f);
    EXPECT_EQ(target.lastShooter.get(), &body->transform()) << "the player is the shooter";
    ASSERT_TRUE(gun.lastShot().hit);
    EXPECT_EQ(gun.lastShot().object->name(), "Body");
    // The enemy's middle is 10 m away and its box is 1 m deep, so the bullet stops at the front
    // face at 9.5 m.
    EXPECT_NEAR(gun.lastShot().point.z, 9.5f, 1e-3);

    const std::vector<KitNoise>& heard = KitNoiseBoard::recent(engine);
    // Read before the next shot, so exactly one noise is expected, placed at the eye.
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_FLOAT_EQ(heard[0].radius, gun.noiseRadius);
    EXPECT_TRUE(heard[0].fromPlayer);
    EXPECT_NEAR(glm::length(heard[0].position - vec3(0, 1.7f, 0)), 0.f, 1e-4);

    // The enemy stands in front of the robot's place and would stop the next bullet. Each target
    // is removed in this way before the next one is tried.
    engine.destroy(target.object());
    SceneObject& robot = engine.createObject("Robot");
    robot.setTag("Robot");
    robot.transform().setPosition({0, 1.7f, 20});
    robot.addComponent<BoxCollider>(vec3(2, 4, 2));
    auto& r = robot.addComponent<RobotStandIn>();
    // Longer than the interval of 0.1 s, so the next shot is not refused as too soon.
    run(0.3);
    ASSERT_TRUE(gun.tryFire());
    ASSERT_EQ(r.received.size(), 1u);
    EXPECT_FLOAT_EQ(r.received[0], 20.f) << "robots get the damage as a float message";

    engine.destroy(robot);
    SceneObject& crate = engine.createObject("Crate");
    crate.transform().setPosition({0, 1.7f, 5});
    crate.addComponent<BoxCollider>(vec3(1));
    auto& rb = crate.addComponent<Rigidbody>();
    // Without gravity the crate stays at eye height during the wait before the shot.
    rb.useGravity = false;
    run(0.3);
    ASSERT_TRUE(gun.tryFire());
    // The push shows in the velocity once physics has stepped.
    step(2);
    EXPECT_GT(rb.velocity().z, 0.5f) << "a struck body is pushed along the shot";

    engine.destroy(crate);
    // The front face is then at 54.5 m, beyond the range of 50 m.
    enemy(gun.stats.range + 5.f);
    run(0.3);
    // This is the fourth shot from a magazine of five, so no reload gets in the way.
    ASSERT_TRUE(gun.tryFire());
    EXPECT_FALSE(gun.lastShot().hit) << "out of range";
}

TEST_F(KitGunTest, AimingTightensTheSpreadAndZoomsTheView) {
    KitGunStats stats = testStats();
    stats.spread = 8.f;
    stats.magazine = 100;
    KitGun& gun = makeGun(stats);
    // With a factor of 0 aimed shots have no spread at all, which allows the tight limit further
    // down.
    gun.aimSpreadFactor = 0.f;
    // The angle between the last bullet and the view, in the same unit as the spread.
    auto offAxis = [&] { return angleBetween(gun.lastShot().direction, armory->view->forward()); };

    float widest = 0.f;
    for (int i = 0; i < 20; ++i) {
        run(0.2);
        ASSERT_TRUE(gun.tryFire());
        widest = std::max(widest, offAxis());
        // The spread is the largest deviation allowed; the extra 0.01 covers rounding.
        EXPECT_LE(offAxis(), 8.01f);
    }
    // The deviation differs from shot to shot, so the widest of the twenty is checked rather than
    // any single one.
    EXPECT_GT(widest, 1.f) << "shots from the hip spread";

    mouse(1, true);  // "Aim"
    // Gives the zoom time to finish before the exact values are compared.
    run(0.5);
    EXPECT_TRUE(gun.aiming());
    EXPECT_FLOAT_EQ(camera->fieldOfView, stats.aimFieldOfView);
    // 30 / 60 halves the sensitivity, where 60 is the camera's normal field of view.
    EXPECT_FLOAT_EQ(effects->scale, stats.aimFieldOfView / 60.f) << "the look slows with the zoom";
    for (int i = 0; i < 5; ++i) {
        run(0.2);
        ASSERT_TRUE(gun.tryFire());
        EXPECT_LT(offAxis(), 1e-3f);
    }
    mouse(1, false);
    run(0.5);
    EXPECT_FALSE(gun.aiming());
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60.f);
    EXPECT_FLOAT_EQ(effects->scale, 1.f);
}

TEST_F(KitGunTest, TheShopGunsRankAsTheirBarsShow) {
    // Bars per gun: damage, accuracy, range, rate of fire.
    const float bars[kKitGunCount][4] = {
        {0.6f, 0.7f, 0.5f, 0.6f}, {0.7f, 0.8f, 0.7f, 0.75f}, {0.9f, 0.95f, 0.75f, 0.65f}, {0.95f, 0.99f, 0.95f, 0.9f}};
    // Turns a stat into a number where larger is better. Spread and fire interval are negated
    // because a smaller value is the better one there.
    auto stat = [](const KitGunStats& s, int bar) {
        switch (bar) {
            case 0: return s.damage;
            case 1: return -s.spread;
            case 2: return s.range;
            default: return -s.fireInterval;
        }
    };
    // Every ordered pair of guns is compared on every bar, but just the pairs with a strictly
    // shorter bar are checked. On rate of fire, for example, gun 2 (0.65) must fire more slowly
    // than gun 1 (0.75) although it does more damage.
    for (int bar = 0; bar < 4; ++bar)
        for (int a = 0; a < kKitGunCount; ++a)
            for (int b = 0; b < kKitGunCount; ++b)
                if (bars[a][bar] < bars[b][bar]) {
                    EXPECT_LT(stat(kitGunStats(a), bar), stat(kitGunStats(b), bar))
                        << "bar " << bar << ", guns " << a << " and " << b;
                }
    // A number past the end gives the last gun, with one line in the log, so callers still get
    // usable stats.
    EXPECT_STREQ(kitGunStats(9).name, kitGunStats(3).name);
    EXPECT_EQ(logsWith("no gun 9").size(), 1u);
}

}  // namespace
}  // namespace sp::test
