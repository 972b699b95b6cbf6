// The enemy and aid-box templates: what they carry, where bullets find them, how tiers differ.
#include <gtest/gtest.h>

#include "content/prefabs/EnemyPrefabs.h"
#include "platform/anim/scene/AnimationComponents.h"
#include "platform/audio/scene/AudioComponents.h"
#include "platform/kit/KitAidPickup.h"
#include "platform/kit/KitEnemyAI.h"
#include "platform/kit/KitEnemyAttack.h"
#include "platform/kit/KitEnemyHealth.h"
#include "platform/kit/KitHitZone.h"
#include "platform/kit/KitTypes.h"
#include "platform/nav/scene/NavComponents.h"
#include "platform/physics/scene/PhysicsSystem.h"
#include "support/EngineFixture.h"

namespace sp::test {
namespace {

// Adds physics for the raycasts and animation for the clips before a test instantiates anything.
// The reference to the physics system is kept because the tests cast rays through it directly.
class EnemyPrefabsTest : public EngineFixture {
protected:
    EnemyPrefabsTest() : physics(engine.addSystem<PhysicsSystem>(engine)) { engine.addSystem<AnimationSystem>(); }
    PhysicsSystem& physics;
};

TEST_F(EnemyPrefabsTest, EveryTierCarriesTheKitAndBulletsFindItsHeadAndBody) {
    // The order matters: the position in this list is the tier number passed to enemyTemplate.
    const char* names[] = {"EasyEnemy", "MediumEnemy", "HardEnemy"};
    for (int tier = 0; tier < 3; ++tier) {
        SCOPED_TRACE(names[tier]);
        const Template t = enemyTemplate(tier);
        EXPECT_EQ(t.name, names[tier]);
        // Tiers stand at x 0, 10 and 20, so a ray aimed at one cannot touch a neighbour's place.
        const vec3 at(10.f * static_cast<float>(tier), 0.f, 0.f);
        SceneObject* e = engine.instantiate(t, at, quat(1, 0, 0, 0));
        ASSERT_NE(e, nullptr);
        // The casts to Component* give the different types one common type, which the braced list
        // needs.
        for (auto* c : {static_cast<Component*>(e->getComponent<NavMeshAgent>()),
                        static_cast<Component*>(e->getComponent<KitEnemyAI>()),
                        static_cast<Component*>(e->getComponent<KitEnemyHealth>()),
                        static_cast<Component*>(e->getComponent<KitEnemyAttack>()),
                        static_cast<Component*>(e->getComponent<AudioSource>())})
            EXPECT_NE(c, nullptr);
        auto* anim = e->getComponent<Animation>();
        ASSERT_NE(anim, nullptr);
        for (const char* clip : {"idle", "walk", "run", "shoot", "die"}) EXPECT_TRUE(anim->player.hasClip(clip)) << clip;
        auto* gun = e->getComponent<KitEnemyAttack>();
        ASSERT_TRUE(gun->muzzle);
        // The dot product keeps only the distance along the forward axis, so the muzzle's height
        // and sideways offset do not count.
        EXPECT_GT(glm::dot(gun->muzzle->position() - at, kForward), 0.4f) << "the muzzle is ahead of the body";
        EXPECT_TRUE(gun->muzzleFlash && gun->flashLight && gun->fireSound);

        // Shots from 5 m in front at head and chest height land on the matching zones.
        auto zoneHit = [&](float height) -> std::string {
            // The ray starts 5 m short of the enemy and is 10 m long, so it runs right through the
            // figure and ends 5 m past it.
            auto hit = physics.raycast(at + vec3(0.f, height, -5.f), kForward, 10.f);
            // Each way to miss returns its own text, so a failed comparison tells whether the ray
            // hit nothing, the wrong layer or an object without a zone.
            if (!hit) return "nothing";
            if (hit->object->layer() != kLayerEnemy) return "layer " + std::to_string(hit->object->layer());
            // The collider that was hit need not carry the zone itself, so the search goes up
            // through its parents.
            KitHitZone* z = hit->object->getComponentInParent<KitHitZone>();
            return z ? z->zone : "no zone";
        };
        EXPECT_EQ(zoneHit(1.78f), "head");
        EXPECT_EQ(zoneHit(1.3f), "body");
        EXPECT_EQ(zoneHit(0.4f), "body") << "the legs count as body";
        // Just above the head: the head collider must not reach 2.1 m.
        EXPECT_EQ(zoneHit(2.1f), "nothing");
        // Works in both directions: a head zone without the sound fails, and so does a body zone
        // that has one.
        for (KitHitZone* z : e->getComponentsInChildren<KitHitZone>())
            EXPECT_EQ(static_cast<bool>(z->headShotSound), z->zone == "head");
        engine.destroy(*e);
        step();
    }
}

TEST_F(EnemyPrefabsTest, HigherTiersAreTougherDeadlierFasterAndSeeFarther) {
    struct Stats {
        float hp, damage, near, run, sight;
    };
    std::vector<Stats> s;
    for (int tier = 0; tier < 3; ++tier) {
        SceneObject* e = engine.instantiate(enemyTemplate(tier));
        ASSERT_NE(e, nullptr);
        auto* h = e->getComponent<KitEnemyHealth>();
        auto* a = e->getComponent<KitEnemyAttack>();
        auto* ai = e->getComponent<KitEnemyAI>();
        // The values go in by position and all are floats, so swapping two would still compile;
        // keep the order of the fields in Stats.
        s.push_back({h->hitPoints, a->damage, a->accuracyNear, ai->runSpeed, ai->sightRange});
        EXPECT_FLOAT_EQ(h->hitPoints, h->maxHitPoints);
    }
    // Each tier is compared with the one below it, and since the checks are strict, tier 2 also
    // beats tier 0.
    for (int i = 1; i < 3; ++i) {
        EXPECT_GT(s[i].hp, s[i - 1].hp);
        EXPECT_GT(s[i].damage, s[i - 1].damage);
        EXPECT_GT(s[i].near, s[i - 1].near);
        EXPECT_GT(s[i].run, s[i - 1].run);
        EXPECT_GT(s[i].sight, s[i - 1].sight);
    }
    // A tier past 2 falls back to the hardest template and logs one line instead of failing.
    EXPECT_EQ(enemyTemplate(7).name, "HardEnemy");
    EXPECT_EQ(logsWith("no enemy template for tier 7").size(), 1u);
}

TEST_F(EnemyPrefabsTest, TheDeathClipLaysTheSoldierDown) {
    SceneObject* e = engine.instantiate(enemyTemplate(1));
    ASSERT_NE(e, nullptr);
    // Lets the engine advance once before the standing height of the head is read.
    step();
    Transform* head = e->transform().find("Hips/Spine/Head");
    ASSERT_NE(head, nullptr);
    EXPECT_GT(head->position().y, 1.5f);
    // Far more damage than needed, given straight to the health component, so neither aim nor hit
    // zones play a part.
    e->getComponent<KitEnemyHealth>()->TakeHit(KitHit{1000.f});
    run(1.5);
    EXPECT_LT(head->position().y, 0.6f) << "the head is down near the ground";
    // The soldier has died by now; this asks that its scene object outlasts the fall instead of
    // vanishing at once.
    EXPECT_TRUE(e->alive());
}

TEST_F(EnemyPrefabsTest, TheAidBoxIsAPickupTrigger) {
    const Template t = aidBoxTemplate();
    EXPECT_EQ(t.name, "HealthAid");
    SceneObject* box = engine.instantiate(t);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->layer(), kLayerPickup);
    auto* trigger = box->getComponent<BoxCollider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->isTrigger);
    auto* pickup = box->getComponent<KitAidPickup>();
    ASSERT_NE(pickup, nullptr);
    EXPECT_GT(pickup->amount, 0.f);
    EXPECT_TRUE(pickup->removeOnUse);
    EXPECT_TRUE(pickup->pickupSound && pickup->fullHealthSound);
    // The ray goes from z -3 to 3 at a height of 0.2, through the spot where the box lies. Finding
    // nothing shows that the trigger collider does not stop it.
    EXPECT_FALSE(physics.raycast(vec3(0.f, 0.2f, -3.f), kForward, 6.f)) << "bullets pass through the pickup";
}

}  // namespace
}  // namespace sp::test
