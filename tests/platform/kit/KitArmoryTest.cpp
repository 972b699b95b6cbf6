// The weapon inventory (first weapon from the store, switching, the grenade button) and the hand
// grenade's burst.
#include <gtest/gtest.h>

#include "platform/kit/KitArmory.h"
#include "platform/kit/KitEnemyHealth.h"
#include "platform/kit/KitGrenade.h"
#include "platform/kit/KitHitZone.h"
#include "platform/kit/KitTypes.h"
#include "platform/kit/KitWeapon.h"
#include "platform/kit/KitWeaponGrenades.h"
#include "platform/physics/scene/PhysicsSystem.h"
#include "support/EngineFixture.h"

namespace sp::test {
namespace {

// The key the armory is told to read its first weapon from.
constexpr const char* kEquipKey = "Equip";

// Builds a holder with five weapons, feeds it stored positions, keys, wheel and touch-button
// events, and checks which weapon is current and active. Queued input takes effect at the next
// step, so the tests queue, step and then read. The stored position has to be in the prefs before
// the armory's first step, because that step picks the first weapon. The burst tests place a
// grenade directly, run past its fuse and compare the health lost with the distance falloff.
struct StandInWeapon : KitWeapon {
    int equips = 0, holsters = 0;
    void onEquipped() override {
        KitWeapon::onEquipped();
        ++equips;
    }
    void onHolstered() override { ++holsters; }
};

// Takes burst damage by message, as the game's barrels and robots do.
struct DamageLog : Component {
    // One entry per message received, so the size shows how often the object was hurt as well as
    // by how much.
    std::vector<float> taken;
    DamageLog() {
        exposeMethod("Damage", [this](const MessageArg& a) { taken.push_back(messageFloat(a, -1.f)); });
    }
};

// A grenade without a model: just what the burst needs.
Template bareGrenade(float fuse = 2.5f) {
    // The fuse is captured by value, so the template can still build grenades after this function
    // has returned.
    return Template{"Grenade", [fuse](SceneObject& root) {
                        root.setLayer(kLayerIgnoreRaycast);
                        root.addComponent<SphereCollider>(0.06f);
                        root.addComponent<Rigidbody>().mass = 0.4f;
                        root.addComponent<KitGrenade>().fuse = fuse;
                    }};
}

class KitArmoryTest : public EngineFixture {
protected:
    KitArmoryTest() : physics(engine.addSystem<PhysicsSystem>(engine)) {
        floor = &engine.createObject("Floor");
        floor->transform().setPosition({0, -0.5f, 0});
        floor->addComponent<BoxCollider>(vec3(60, 1, 60));
    }
    // A player-like holder: a view at eye height looking along +Z and an armory of five weapons
    // (hand grenades first).
    KitArmory& armory() {
        SceneObject& body = engine.createObject("Player");
        body.transform().setPosition({0, 0.9f, 0});
        SceneObject& view = engine.createObject("View", &body.transform());
        view.transform().setLocalPosition({0, 0.7f, 0});
        SceneObject& holder = engine.createObject("Weapons", &view.transform());
        KitArmory& a = holder.addComponent<KitArmory>();
        a.equipKey = kEquipKey;
        a.view = &view.transform();
        a.owner = &body.transform();
        SceneObject& g = engine.createObject("Grenades", &holder.transform());
        KitWeaponGrenades& nades = g.addComponent<KitWeaponGrenades>();
        nades.grenadeTemplate = bareGrenade();
        a.add(nades);
        a.grenades = &nades;
        for (int i = 0; i < 4; ++i)
            a.add(engine.createObject("Gun" + std::to_string(i), &holder.transform()).addComponent<StandInWeapon>());
        return a;
    }
    std::vector<std::string> activeWeapons(const KitArmory& a) {
        std::vector<std::string> out;
        for (auto& w : a.weapons)
            if (w->object().activeSelf()) out.push_back(w->object().name());
        return out;
    }
    void tapKey(const char* key) {
        engine.input().queue({InputEvent::Kind::KeyDown, key});
        step();
        engine.input().queue({InputEvent::Kind::KeyUp, key});
        step();
    }
    // An enemy whose body zone (and head zone above it) stand at ground point p.
    KitEnemyHealth& enemy(const std::string& name, const vec3& p) {
        SceneObject& root = engine.createObject(name);
        root.transform().setPosition(p);
        KitEnemyHealth& h = root.addComponent<KitEnemyHealth>();
        h.hitPoints = h.maxHitPoints = 500.f;
        auto zone = [&](const char* n, float y, float mult) {
            SceneObject& z = engine.createObject(n, &root.transform());
            z.setLayer(kLayerEnemy);
            z.transform().setLocalPosition({0, y, 0});
            z.addComponent<BoxCollider>(vec3(0.5f));
            z.addComponent<KitHitZone>().damageMultiplier = mult;
        };
        zone("Body", 0.5f, 1.f);
        zone("Head", 1.2f, 3.f);
        return h;
    }
    PhysicsSystem& physics;
    SceneObject* floor = nullptr;
};

TEST_F(KitArmoryTest, TheStoredPositionPicksTheFirstWeapon) {
    struct Case {
        bool stored;
        int value;
        int expected;
        bool warns;
    };
    const Case cases[] = {{false, 0, 0, false}, {true, 0, 0, false}, {true, 1, 1, false}, {true, 2, 2, false},
                          {true, 3, 3, false},  {true, 4, 4, false}, {true, 7, 0, true},  {true, -1, 0, true}};
    for (const Case& c : cases) {
        engine.clear();
        takeLogLines();
        PrefStore& prefs = engine.prefs();
        prefs.openInMemory();
        if (c.stored) prefs.setInt(kEquipKey, c.value);
        KitArmory& a = armory();
        step();
        const std::string what = c.stored ? "stored " + std::to_string(c.value) : "missing key";
        EXPECT_EQ(a.current(), c.expected) << what;
        const std::vector<std::string> expected{a.weapons[static_cast<size_t>(c.expected)]->object().name()};
        EXPECT_EQ(activeWeapons(a), expected) << what << ": only the held weapon runs";
        EXPECT_EQ(logsWith(kEquipKey).size(), c.warns ? 1u : 0u) << what;
    }
}

TEST_F(KitArmoryTest, WheelKeysAndTheSwitchButtonChangeWeapons) {
    engine.prefs().setInt(kEquipKey, 1);
    KitArmory& a = armory();
    step();
    auto& gun0 = static_cast<StandInWeapon&>(*a.weapons[1]);
    EXPECT_EQ(gun0.equips, 1);

    tapKey("3");
    EXPECT_EQ(a.current(), 3);
    EXPECT_EQ(gun0.holsters, 1);
    EXPECT_EQ(activeWeapons(a), std::vector<std::string>{"Gun2"});

    InputEvent wheel{InputEvent::Kind::Scroll};
    wheel.value = vec2(0, 1);
    engine.input().queue(wheel);
    step();
    EXPECT_EQ(a.current(), 4);
    tapKey("1");
    EXPECT_EQ(a.current(), 1) << "1 is the first gun, not the grenades";
    tapKey("4");
    EXPECT_EQ(a.current(), 4);
    engine.input().queue(wheel);
    step();
    EXPECT_EQ(a.current(), 0) << "the list wraps";
    wheel.value = vec2(0, -1);
    engine.input().queue(wheel);
    step();
    EXPECT_EQ(a.current(), 4);

    InputEvent sw{InputEvent::Kind::ButtonDown, KitArmory::kSwitchButton};
    engine.input().queue(sw);
    step();
    EXPECT_EQ(a.current(), 0);
    EXPECT_FALSE(a.equip(5));
    EXPECT_EQ(a.current(), 0);
    EXPECT_EQ(logsWith("no weapon at position 5").size(), 1u);
}

TEST_F(KitArmoryTest, SwitchingReachesOnlyOwnedGunsAndTheGrenades) {
    engine.prefs().setInt(kEquipKey, 1);
    KitArmory& a = armory();
    a.owns = [](int position) { return position == 1 || position == 3; };
    step();
    InputEvent sw{InputEvent::Kind::ButtonDown, KitArmory::kSwitchButton};
    InputEvent swUp{InputEvent::Kind::ButtonUp, KitArmory::kSwitchButton};
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        engine.input().queue(sw);
        step();
        engine.input().queue(swUp);
        step();
        seen.push_back(a.current());
    }
    EXPECT_EQ(seen, (std::vector<int>{3, 0, 1, 3})) << "the touch button skips the locked guns";
    InputEvent wheel{InputEvent::Kind::Scroll};
    wheel.value = vec2(0, -1);
    engine.input().queue(wheel);
    step();
    EXPECT_EQ(a.current(), 1);
    for (const char* locked : {"2", "4"}) {
        tapKey(locked);
        EXPECT_EQ(a.current(), 1) << "key " << locked << " names a locked gun";
    }
    tapKey("3");
    EXPECT_EQ(a.current(), 3);
}

TEST_F(KitArmoryTest, TheGrenadeButtonThrowsWhateverIsHeld) {
    engine.prefs().setInt(kEquipKey, 2);
    KitArmory& a = armory();
    step();
    KitWeaponGrenades& nades = *a.grenades;
    const int before = nades.count;
    tapKey("g");
    EXPECT_EQ(nades.thrown(), 1);
    EXPECT_EQ(nades.count, before - 1);
    EXPECT_EQ(a.current(), 2) << "throwing does not switch weapons";
    tapKey("g");
    EXPECT_EQ(nades.thrown(), 1) << "too soon after the last throw";
    run(1.0);
    tapKey("g");
    EXPECT_EQ(nades.thrown(), 2);

    // The grenade flies along the view.
    step(20);
    std::vector<KitGrenade*> flying = engine.findObjectsOfType<KitGrenade>();
    ASSERT_EQ(flying.size(), 2u);
    EXPECT_GT(flying[1]->transform().position().z, 2.f);
    EXPECT_EQ(flying[1]->thrower.get(), a.owner.get());

    nades.count = 0;
    run(1.0);
    tapKey("g");
    EXPECT_EQ(nades.thrown(), 2) << "none left";
}

TEST_F(KitArmoryTest, ABurstHurtsEachEnemyOnceLessFartherAwayAndNotBehindWalls) {
    KitEnemyHealth& near = enemy("Near", {1, 0, 0});
    KitEnemyHealth& mid = enemy("Mid", {0, 0, 4});
    KitEnemyHealth& far = enemy("Far", {-8, 0, 0});
    KitEnemyHealth& hidden = enemy("Hidden", {0, 0, -3});
    SceneObject& wall = engine.createObject("Wall");
    wall.transform().setPosition({0, 1, -1.5f});
    wall.addComponent<BoxCollider>(vec3(4, 2, 0.3f));
    SceneObject& barrel = engine.createObject("Barrel");
    barrel.transform().setPosition({-2, 0.5f, 0});
    barrel.addComponent<BoxCollider>(vec3(0.6f, 1.f, 0.6f));
    DamageLog& barrelLog = barrel.addComponent<DamageLog>();
    SceneObject& crate = engine.createObject("Crate");
    // The crate stands squarely between the grenade and Mid. Mid is still expected to take its
    // full share, so this movable body gives no shelter, unlike the wall.
    crate.transform().setPosition({0, 0.5f, 2});
    crate.addComponent<BoxCollider>(vec3(1.f));
    Rigidbody& crateBody = crate.addComponent<Rigidbody>();

    // At a height equal to its radius the grenade already rests on the floor, which keeps the
    // distances used below steady.
    Ref<SceneObject> g = engine.instantiate(bareGrenade(), vec3(0, 0.06f, 0), quat(1, 0, 0, 0));
    ASSERT_TRUE(g);
    KitGrenade& grenade = *g->getComponent<KitGrenade>();
    // The fuse is 2.5 s: nothing may happen by 2.4 s, and the burst must have come by 2.6 s.
    run(2.4);
    EXPECT_FALSE(grenade.burst());
    EXPECT_FLOAT_EQ(near.hitPoints, 500.f);
    run(0.2);
    ASSERT_TRUE(grenade.burst());

    // Each enemy takes one hit, on its body zone (the nearer one), scaled by the distance to it.
    auto expected = [&](const vec3& body) {
        // Near's body is (1, 0.44, 0) from the grenade, about 1.09 m. With a radius of 6 m that
        // leaves a factor of 1 - 1.09 / 6, or about 0.82; Mid at 4.02 m gets about 0.33.
        return 500.f - grenade.damage * KitGrenade::falloff(glm::length(body - vec3(0, 0.06f, 0)), grenade.radius);
    };
    EXPECT_NEAR(near.hitPoints, expected({1, 0.5f, 0}), 0.5f);
    EXPECT_NEAR(mid.hitPoints, expected({0, 0.5f, 4}), 0.5f);
    EXPECT_LT(near.hitPoints, mid.hitPoints);
    EXPECT_EQ(near.totalhits, 1);
    EXPECT_EQ(mid.totalhits, 1);
    EXPECT_FLOAT_EQ(far.hitPoints, 500.f) << "out of reach";
    EXPECT_FLOAT_EQ(hidden.hitPoints, 500.f) << "sheltered by the wall";
    ASSERT_EQ(barrelLog.taken.size(), 1u);
    // The barrel has no hit zone and is told by message. Its centre is about 2.05 m away, a factor
    // of about 0.66.
    EXPECT_NEAR(barrelLog.taken[0], grenade.damage * KitGrenade::falloff(glm::length(vec3(-2, 0.44f, 0)), 6.f), 0.5f);
    step(2);
    EXPECT_GT(crateBody.velocity().z, 0.5f) << "bodies are pushed away";

    run(3.0);
    EXPECT_FALSE(g) << "the grenade is removed after its burst";
}

TEST_F(KitArmoryTest, TheGamesExplosionAreaTakesOverAllButTheSoldiers) {
    KitEnemyHealth& near = enemy("Near", {1, 0, 0});
    SceneObject& barrel = engine.createObject("Barrel");
    barrel.transform().setPosition({-2, 0.5f, 0});
    barrel.addComponent<BoxCollider>(vec3(0.6f, 1.f, 0.6f));
    DamageLog& barrelLog = barrel.addComponent<DamageLog>();
    int made = 0;
    Template grenadeWithExplosion{"Grenade", [&](SceneObject& root) {
                                      root.addComponent<SphereCollider>(0.06f);
                                      // A kinematic body stays at 0.3 m instead of falling, so the
                                      // explosion's position can be compared to within a
                                      // millimetre.
                                      root.addComponent<Rigidbody>().isKinematic = true;
                                      auto& k = root.addComponent<KitGrenade>();
                                      k.fuse = 0.5f;
                                      k.explosionTemplate = Template{"Explosion", [&](SceneObject&) { ++made; }};
                                  }};
    engine.instantiate(grenadeWithExplosion, vec3(0, 0.3f, 0), quat(1, 0, 0, 0));
    run(0.7);
    EXPECT_EQ(made, 1);
    SceneObject* explosion = engine.find("Explosion(Clone)");
    ASSERT_NE(explosion, nullptr);
    EXPECT_NEAR(glm::length(explosion->transform().position() - vec3(0, 0.3f, 0)), 0.f, 1e-3);
    EXPECT_LT(near.hitPoints, 500.f) << "soldiers are still hit through their zones";
    EXPECT_EQ(near.totalhits, 1);
    EXPECT_TRUE(barrelLog.taken.empty()) << "the explosion area hurts the rest, not the grenade as well";
}

TEST(KitGrenadeFalloff, FallsLinearlyToTheEdge) {
    EXPECT_FLOAT_EQ(KitGrenade::falloff(0.f, 6.f), 1.f);
    EXPECT_FLOAT_EQ(KitGrenade::falloff(3.f, 6.f), 0.5f);
    EXPECT_FLOAT_EQ(KitGrenade::falloff(6.f, 6.f), 0.f);
    // Past the edge 1 - 9 / 6 would be -0.5; the result stops at 0, so distance can never turn
    // damage into healing.
    EXPECT_FLOAT_EQ(KitGrenade::falloff(9.f, 6.f), 0.f);
    // An unusable distance, or a radius of zero on the next line, gives no damage rather than a
    // NaN or a division by zero.
    EXPECT_FLOAT_EQ(KitGrenade::falloff(NAN, 6.f), 0.f);
    EXPECT_FLOAT_EQ(KitGrenade::falloff(1.f, 0.f), 0.f);
}

}  // namespace
}  // namespace sp::test
