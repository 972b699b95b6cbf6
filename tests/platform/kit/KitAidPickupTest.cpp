// First-aid boxes: healing, the full-health case and the report to the box manager.
#include <gtest/gtest.h>

#include "KitEnemyTestSupport.h"
#include "platform/kit/KitAidPickup.h"

namespace sp::test {
namespace {

/// The game's box manager: counts the boxes reported used up.
struct ManagerStandIn : Component {
    int removed = 0;
    ManagerStandIn() {
        // The count goes up only through this exposed name, so a box must call exactly Remove_Box
        // to be counted.
        exposeMethod("Remove_Box", [this] { ++removed; });
    }
};

class KitAidPickupTest : public KitEnemyFixture {
protected:
    // The manager is made before any box, since addBox() hands its address to each one.
    KitAidPickupTest() : manager(engine.createObject("Manager").addComponent<ManagerStandIn>()) {}

    KitAidPickup& addBox(const vec3& at, bool removeOnUse = true) {
        auto& box = engine.createObject("AidBox");
        box.setLayer(kLayerPickup);
        box.transform().setPosition(at);
        // As a trigger the box reports the player without pushing them out, so the tests can place
        // a player right inside it.
        box.addComponent<BoxCollider>(vec3(1.f), vec3(0.f, 0.5f, 0.f)).isTrigger = true;
        auto& pickup = box.addComponent<KitAidPickup>();
        pickup.amount = 30.f;
        pickup.removeOnUse = removeOnUse;
        // Both clips last far longer than the few 0.02 s steps before voices are counted, so a
        // sound once started is still playing then.
        pickup.pickupSound = makeClip("pickup", std::vector<float>(44100, 0.3f));
        pickup.fullHealthSound = makeClip("full", std::vector<float>(44100, 0.3f));
        pickup.healtmanager = &manager;
        return pickup;
    }
    /// Frames of 0.02 s: one physics step each.
    void steps(int n) { step(n, 0.02); }

    ManagerStandIn& manager;
};

TEST_F(KitAidPickupTest, BelowFullHealthTheBoxHealsIsRemovedAndReportsOnce) {
    KitPlayer& player = addPlayer(vec3(0.f, 0.f, -10.f));
    player.hitPoints = 40.f;
    // Held by Ref because the box is destroyed during the test: the Ref then tests false, where a
    // plain reference would dangle.
    Ref<KitAidPickup> box = &addBox(vec3(0.f));
    steps(5);
    EXPECT_FLOAT_EQ(player.hitPoints, 40.f) << "nothing from afar";

    const int voices = audio.mixer().voiceCount();
    player.transform().setPosition(vec3(0.f, 0.9f, 0.f));
    steps(2);
    EXPECT_FLOAT_EQ(player.hitPoints, 70.f);
    EXPECT_EQ(manager.removed, 1);
    EXPECT_GT(audio.mixer().voiceCount(), voices) << "the pick-up sound";
    steps(10);
    EXPECT_FALSE(box) << "used up";
    EXPECT_EQ(manager.removed, 1);
    EXPECT_FLOAT_EQ(player.hitPoints, 70.f);
}

TEST_F(KitAidPickupTest, AtFullHealthItOnlyPlaysTheFullHealthSoundAndStays) {
    KitPlayer& player = addPlayer(vec3(0.f));
    KitAidPickup& box = addBox(vec3(0.f));
    const int voices = audio.mixer().voiceCount();
    steps(3);
    EXPECT_EQ(audio.mixer().voiceCount(), voices + 1) << "one full-health sound, not one per physics step";
    EXPECT_FLOAT_EQ(player.hitPoints, 100.f);
    EXPECT_EQ(manager.removed, 0);
    EXPECT_FALSE(box.usedUp());

    // Hurt while still standing in it: now it heals.
    player.hitPoints = 90.f;
    // The player has not left the trigger, so staying inside must be enough to heal. 90 plus 30
    // would be 120 and is cut to 100.
    steps(2);
    EXPECT_FLOAT_EQ(player.hitPoints, 100.f) << "up to the maximum, not beyond";
    EXPECT_EQ(manager.removed, 1);
}

TEST_F(KitAidPickupTest, ABoxKeptOnUseHealsAgainAndNeverReports) {
    KitPlayer& player = addPlayer(vec3(0.f));
    player.hitPoints = 10.f;
    Ref<KitAidPickup> box = &addBox(vec3(0.f), false);
    // Three steps with 30 points each take 10 to 40, 70 and 100, so a kept box heals on every
    // physics step.
    steps(3);
    EXPECT_FLOAT_EQ(player.hitPoints, 100.f);
    EXPECT_TRUE(box);
    EXPECT_EQ(manager.removed, 0);

    // Without a manager a used-up box just goes; the dead are not healed.
    box->healtmanager = nullptr;
    // The box would now vanish on its first use, so its survival below shows that a dead player
    // does not use it.
    box->removeOnUse = true;
    player.hitPoints = 0.f;
    player.dead = true;
    steps(3);
    EXPECT_TRUE(box);
    player.dead = false;
    player.hitPoints = 50.f;
    // The first of these steps heals 50 to 80 and uses up the box, so the other two add nothing.
    steps(3);
    EXPECT_FALSE(box);
    EXPECT_FLOAT_EQ(player.hitPoints, 80.f);
}

}  // namespace
}  // namespace sp::test
