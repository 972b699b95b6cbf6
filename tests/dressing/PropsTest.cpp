// Lamps, crates and barrels under blasts: they break once, leave their remains, push and chain.
#include <cmath>

#include "DressingFixture.h"
#include "content/prefabs/DressingPrefabs.h"
#include "dressing/PropRemains.h"
#include "dressing/breakablelight.h"
#include "dressing/crate.h"
#include "dressing/explosive.h"
#include "platform/kit/KitGrenade.h"

namespace sp::test {
namespace {

// Sends damage messages to breakable props, steps the engine and checks what is left: the prop
// gone, its templates built once, nearby bodies pushed. Counting templates record how often a prop
// spawns something, and weak references show when an object has been destroyed. Breaking shows its
// results in later frames, so a step has to come between the damage and the checks. The larger
// tests use the placed barrels and crates to follow a chain of blasts and the flight of the
// boards.
class PropsTest : public DressingFixture {
protected:
    /// A template that counts its instances and builds what `inner` builds (nothing without one).
    Template counting(const std::string& name, int& made, const Template& inner = {}) {
        // The counter is captured by reference and must outlive the template and the props that
        // hold it. The inner template is copied, so the caller may overwrite the field it came
        // from.
        return Template{name, [&made, inner](SceneObject& root) {
                            ++made;
                            if (inner) inner.build(root);
                        }};
    }
    void damage(SceneObject& o, float amount) { o.sendMessageUpwards("Damage", amount); }
};

TEST_F(PropsTest, ALampBreaksOnceItsHitPointsAreGone) {
    int made = 0;
    SceneObject& one = at("LampOne", vec3(0.f));
    one.addComponent<breakablelight>().brokenobject = counting("BrokenLamp", made);
    SceneObject& two = at("LampTwo", vec3(5.f, 0.f, 0.f));
    auto& lamp2 = two.addComponent<breakablelight>();
    lamp2.brokenobject = counting("BrokenLamp", made);
    // These turn false once their object is destroyed, whereas the plain references must not be
    // used after that.
    Ref<SceneObject> first = &one, second = &two;

    // The lamps start with 50 hit points: one hit leaves 20, two leave -10.
    damage(one, 30.f);
    damage(two, 30.f);
    damage(two, 30.f);
    step(1);
    EXPECT_TRUE(first) << "20 hit points left";
    EXPECT_FALSE(second) << "-10 hit points: broken";
    EXPECT_EQ(made, 1);
    // More frames, to catch a broken lamp that spawns its remains again.
    step(3);
    EXPECT_EQ(made, 1);
}

TEST_F(PropsTest, HitPointsThatAreNoNumberNeverBreakAProp) {
    SceneObject& o = at("Crate", vec3(0.f));
    auto& c = o.addComponent<crate>();
    // Once the hit points are NaN, taking 500 off leaves NaN, and comparing NaN with a limit is
    // false, so no later damage can break the crate.
    damage(o, std::nanf(""));
    damage(o, 500.f);
    step(3);
    EXPECT_TRUE(o.alive());
    EXPECT_FALSE(c.broken());
}

TEST_F(PropsTest, ABarrelInABlastBreaksWithItsRemainsItsExplosionAndAPush) {
    int remains = 0, explosions = 0;
    SceneObject& barrel = at("Barrel", vec3(0.f));
    Ref<SceneObject> alive = &barrel;
    barrel.addComponent<BoxCollider>(vec3(0.6f, 0.9f, 0.6f), vec3(0.f, 0.45f, 0.f));
    auto& e = barrel.addComponent<explosive>();
    e.spawnobject = counting("Remains", remains);
    e.explosion = counting("Explosion", explosions);
    // The two bodies stand on either side of the 3 m reach, at 2 m and 4 m. Both float, so any
    // speed they gain comes from the blast and not from falling.
    Rigidbody& near = floatingBody("Near", vec3(2.f, 0.f, 0.f));
    Rigidbody& far = floatingBody("Far", vec3(4.f, 0.f, 0.f));
    step(1);

    damage(barrel, 150.f);  // a blast's default
    step(1);
    EXPECT_FALSE(alive);
    EXPECT_EQ(remains, 1);
    EXPECT_EQ(explosions, 1);
    ASSERT_NE(engine.find("Explosion(Clone)"), nullptr);
    EXPECT_EQ(engine.find("Explosion(Clone)")->transform().position(), vec3(0.f));
    SceneObject* left = engine.find("Barrel(Broken)");
    ASSERT_NE(left, nullptr) << "the remains carry the prop's name";
    EXPECT_EQ(left->getComponent<PropRemains>()->kind, "barrel");
    // The push is read a few frames after the break, giving the physics time to act on it.
    step(3);
    EXPECT_GT(near.velocity().x, 0.1f) << "pushed away from the barrel";
    EXPECT_GT(near.velocity().y, 0.f) << "and lifted";
    EXPECT_NEAR(glm::length(far.velocity()), 0.f, 1e-4f) << "outside its 3 m";
}

TEST_F(PropsTest, OneGrenadeSetsOffAChainOfBarrelsEachExactlyOnce) {
    int remains = 0, blasts = 0;
    std::vector<Ref<SceneObject>> barrels;
    for (int i = 0; i < 3; ++i) {
        SceneObject& b = placeExplosiveBarrel(engine, "Barrel" + std::to_string(i), vec3(2.f * i, 0.f, 0.f));
        auto* e = b.getComponent<explosive>();
        // Wraps the barrel's own templates instead of replacing them, so the real blasts still
        // happen and pass the damage on.
        e->spawnobject = counting("Remains", remains, e->spawnobject);
        e->explosion = counting("Blast", blasts, e->explosion);
        barrels.emplace_back(&b);
    }
    // One metre thick and centred at -0.5, so its top lies at height 0, where the barrels stand.
    engine.createObject("Ground").addComponent<BoxCollider>(vec3(40.f, 1.f, 40.f), vec3(0.f, -0.5f, 0.f));
    step(1);
    // Out of the grenade's reach of the last barrel: only the chain can set that one off.
    SceneObject& g = at("Grenade", vec3(-1.5f, 0.3f, 0.f));
    auto& grenade = g.addComponent<KitGrenade>();
    grenade.explosionTemplate = blastTemplate();
    // Set off directly, so no fuse time enters the frame counts below.
    grenade.explode();

    // Zero means still standing, which is why the frames are counted from 1.
    int wentOn[3] = {0, 0, 0};
    for (int frame = 1; frame <= 30; ++frame) {
        step(1);
        for (int i = 0; i < 3; ++i)
            if (!barrels[static_cast<size_t>(i)] && !wentOn[i]) wentOn[i] = frame;
    }
    EXPECT_EQ(wentOn[0], 1) << "in the grenade's reach";
    EXPECT_EQ(wentOn[1], 1);
    EXPECT_EQ(wentOn[2], 2) << "set off by the others' blasts a frame later";
    // Sixty more frames would reveal a barrel that went off twice through its neighbours' blasts.
    step(60);
    EXPECT_EQ(remains, 3);
    EXPECT_EQ(blasts, 3);
}

TEST_F(PropsTest, ACratesPiecesScatter) {
    engine.createObject("Ground").addComponent<BoxCollider>(vec3(40.f, 1.f, 40.f), vec3(0.f, -0.5f, 0.f));
    SceneObject& box = placeCrate(engine, "Crate", vec3(0.f));
    Rigidbody& bystander = floatingBody("Bystander", vec3(1.5f, 0.5f, 0.f));
    step(1);
    damage(box, 100.f);
    step(1);
    SceneObject* pieces = engine.find("Crate(Broken)");
    ASSERT_NE(pieces, nullptr);
    std::vector<Ref<Transform>> planks;
    std::vector<vec3> start;
    // Only children with a rigid body are boards; others, if present, have no motion to measure.
    for (Transform* t : pieces->transform().children())
        if (t->object().getComponent<Rigidbody>()) {
            planks.emplace_back(t);
            start.push_back(t->position());
        }
    // Without this, the checks on the boards could pass with nothing to look at.
    ASSERT_GE(planks.size(), 4u);
    // 20 frames of 0.02 s give the boards 0.4 s to get more than 0.15 m away.
    step(20, 0.02);
    int moved = 0;
    for (size_t i = 0; i < planks.size(); ++i)
        if (planks[i] && glm::length(planks[i]->position() - start[i]) > 0.15f) ++moved;
    // One board may stay near its place, for instance when it is held between the others.
    EXPECT_GE(moved, static_cast<int>(planks.size()) - 1) << "the boards fly apart";
    EXPECT_GT(bystander.velocity().x, 0.1f) << "and what lies around is pushed";
    // The boards go on their own after a while; the marker that the crate was here stays.
    step(20 * 60, 1.0 / 60.0);
    for (auto& p : planks) EXPECT_FALSE(p);
    EXPECT_NE(engine.find("Crate(Broken)"), nullptr);
}

TEST_F(PropsTest, APropWithoutRemainsStillBreaksAndSaysWhy) {
    SceneObject& o = at("Bare", vec3(0.f));
    Ref<SceneObject> alive = &o;
    // Both templates are left unset. The barrel must break all the same and log one line for each.
    o.addComponent<explosive>();
    damage(o, 200.f);
    step(1);
    EXPECT_FALSE(alive);
    EXPECT_EQ(logsWith("no template set").size(), 2u) << "no remains and no explosion";
}

}  // namespace
}  // namespace sp::test
