// Hit zones: damage scaling, and which hits count as head-shot kills and in what order they report.
#include <gtest/gtest.h>

#include <cmath>

#include "KitEnemyTestSupport.h"

namespace sp::test {
namespace {

// Gives the tests below the fixture's engine, enemy and log helpers; HeadShotRule extends it again
// so that the same setup can take table rows.
class KitHitZoneTest : public KitEnemyFixture {};

TEST_F(KitHitZoneTest, ZonesScaleTheDamageTheyPassOn) {
    KitEnemyHealth& enemy = addEnemy(vec3(0.f), 100.f);
    auto& shooter = engine.createObject("Shooter");
    zoneOf(enemy, "body").Hit(playerHit(10.f, &shooter.transform()));
    EXPECT_FLOAT_EQ(enemy.hitPoints, 90.f);
    // The same 10 points cost 10 through the body (100 to 90) but 30 through the head (90 to 60),
    // so the head zone multiplies by 3.
    zoneOf(enemy, "head").Hit(playerHit(10.f, &shooter.transform()));
    EXPECT_FLOAT_EQ(enemy.hitPoints, 60.f);
    EXPECT_EQ(enemy.totalhits, 2);

    // NaN and negative damage are turned away before the hit is counted: totalhits stays at 2, and
    // each refusal leaves its own log line.
    zoneOf(enemy, "body").Hit(playerHit(std::nanf(""), &shooter.transform()));
    zoneOf(enemy, "body").Hit(playerHit(-5.f, &shooter.transform()));
    EXPECT_FLOAT_EQ(enemy.hitPoints, 60.f) << "unusable damage changes nothing";
    EXPECT_EQ(enemy.totalhits, 2);
    EXPECT_EQ(logsWith("unusable damage").size(), 2u);

    // A zone that belongs to no enemy says so once and does not fall over.
    auto& stray = engine.createObject("Stray");
    stray.addComponent<KitHitZone>().Hit(playerHit(10.f, nullptr));
    // This is the same zone component hit a second time, and the log count must still be 1.
    stray.getComponent<KitHitZone>()->Hit(playerHit(10.f, nullptr));
    EXPECT_EQ(logsWith("belongs to no enemy").size(), 1u);
}

struct HeadShotCase {
    const char* what;
    bool fromPlayer;
    bool explosion;
    const char* zone;
    float damage;  // the enemy has 30 hit points
    float distance;
    // Expected outcome for both the reported effect and the sound; whether the enemy dies is
    // worked out separately in the test.
    bool headShot;
};

class HeadShotRule : public KitHitZoneTest, public ::testing::WithParamInterface<HeadShotCase> {};

TEST_P(HeadShotRule, OnlyCloseLethalPlayerBulletsToTheHeadCount) {
    const HeadShotCase& c = GetParam();
    addGameManager();
    KitEnemyHealth& enemy = addEnemy(vec3(0.f), 30.f);
    KitHitZone& zone = zoneOf(enemy, c.zone);
    auto& shooter = engine.createObject("Shooter");
    // The distance is laid off from the zone's own position, not the enemy's origin, so that the
    // rows around 15 m test the limit and not the height of the head.
    shooter.transform().setPosition(zone.transform().position() + vec3(0.f, 0.f, -c.distance));
    auto& source = enemy.object().addComponent<AudioSource>();
    (void)source;

    KitHit hit = playerHit(c.damage, &shooter.transform());
    hit.fromPlayer = c.fromPlayer;
    hit.explosion = c.explosion;
    // Taken before the hit so that only a voice started by this hit can raise the count.
    const int voicesBefore = audio.mixer().voiceCount();
    zone.Hit(hit);

    // Exactly one report counts as reported; a doubled effect would read as false and fail the
    // rows that expect a head shot.
    const bool reported = std::count(calls.begin(), calls.end(), "ShowHeadShotEffect") == 1;
    EXPECT_EQ(reported, c.headShot) << c.what;
    EXPECT_EQ(audio.mixer().voiceCount() > voicesBefore, c.headShot) << c.what << ": the head-shot sound";
    // Uses the zone's multiplier: 10 to the head is 30 and kills, 5 to the head is 15 and does
    // not, 40 to the body kills.
    const bool lethal = c.damage * zone.damageMultiplier >= 30.f;
    EXPECT_EQ(enemy.dead(), lethal) << c.what << ": the damage lands either way";
}

INSTANTIATE_TEST_SUITE_P(Cases, HeadShotRule,
                         ::testing::Values(HeadShotCase{"close lethal head shot", true, false, "head", 10.f, 5.f, true},
                                           HeadShotCase{"just inside 15 m", true, false, "head", 10.f, 14.9f, true},
                                           HeadShotCase{"15 m is too far", true, false, "head", 10.f, 15.f, false},
                                           HeadShotCase{"far", true, false, "head", 10.f, 40.f, false},
                                           HeadShotCase{"not from the player", false, false, "head", 10.f, 5.f, false},
                                           HeadShotCase{"an explosion", true, true, "head", 10.f, 5.f, false},
                                           HeadShotCase{"the body has no head-shot sound", true, false, "body", 40.f, 5.f,
                                                        false},
                                           HeadShotCase{"not lethal", true, false, "head", 5.f, 5.f, false}),
                         [](const auto& info) {
                             std::string n = info.param.what;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST_F(KitHitZoneTest, HeadShotKillReportsCoinsThenKillThenHeadShotAndTheDeadTakeNoMore) {
    addGameManager();
    auto& spawner = addSpawner("Spawner");
    KitEnemyHealth& enemy = addEnemy(vec3(0.f), 20.f);
    // The number set here comes back in the spawner's "killEnemy 7" call, and the next message
    // tells the enemy which spawner to report to.
    enemy.object().sendMessage("setName", 7);
    enemy.object().sendMessage("Set_enemyRef", Ref<Component>(&spawner));
    auto& shooter = engine.createObject("Shooter");
    shooter.transform().setPosition(vec3(0.f, 1.7f, -6.f));

    zoneOf(enemy, "head").Hit(playerHit(10.f, &shooter.transform()));
    // Compares the whole log, so an extra call or a changed order fails as well as a missing one.
    EXPECT_EQ(calls, (CallLog{"ShowCoinsEffect 9", "Spawner.killEnemy 7", "ShowHeadShotEffect"}));

    // A second bullet into the falling body: no hit counted, no second kill, no second head shot.
    zoneOf(enemy, "head").Hit(playerHit(10.f, &shooter.transform()));
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_EQ(enemy.totalhits, 1);
    // Enemy health is not clamped at zero: 20 - 10 * 3 = -10. A second bullet that still landed
    // would show as -40.
    EXPECT_FLOAT_EQ(enemy.hitPoints, -10.f);
}

TEST_F(KitHitZoneTest, TargetsAreHitByZoneName) {
    KitEnemyHealth& enemy = addEnemy(vec3(0.f), 100.f);
    KitTarget& target = enemy;
    EXPECT_TRUE(target.targetHit("head", playerHit(10.f, nullptr)));
    EXPECT_FLOAT_EQ(target.targetHealth(), 70.f);
    EXPECT_TRUE(target.targetHit("body", playerHit(10.f, nullptr)));
    EXPECT_FLOAT_EQ(target.targetHealth(), 60.f);
    // An unknown zone name returns false and costs no health, while the two calls above took the
    // same 30 and 10 as direct zone hits.
    EXPECT_FALSE(target.targetHit("leg", playerHit(10.f, nullptr)));
    EXPECT_FLOAT_EQ(target.targetHealth(), 60.f);
    EXPECT_FALSE(target.targetIsBoss());

    KitEnemyHealth& other = addEnemy(vec3(3.f, 0.f, 0.f), 100.f);
    EXPECT_NE(other.targetId(), enemy.targetId());
    EXPECT_GT(other.targetId(), 0);
}

}  // namespace
}  // namespace sp::test
