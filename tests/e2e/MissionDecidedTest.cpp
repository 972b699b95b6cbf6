// Fights that end as they should in the real binary: a win past the target, the rewarded offer in
// the seconds after the winning kill, and a boss whose cannons hurt the player.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "support/DriveTalk.h"

namespace sp::test {
namespace {

double health(DriveProcess& game) { return ask(game, "player").value("health", -1.0); }

/// Metres between the player and the first listed enemy, over the ground.
double groundDistance(DriveProcess& game) {
    const Json p = ask(game, "player").value("position", Json::array());
    const std::vector<Enemy> listed = enemies(game);
    if (p.size() != 3 || listed.empty()) return 1e9;
    const double dx = p[0].get<double>() - listed[0].x, dz = p[2].get<double>() - listed[0].z;
    return std::sqrt(dx * dx + dz * dz);
}

/// Level 1's two enemies, each shot once it is listed: the winning kill.
void winLevelOne(DriveProcess& game) {
    std::set<int> killed;
    for (int tick = 0; tick < 120 && killed.size() < 2; ++tick) {
        for (const Enemy& e : enemies(game))
            if (killed.size() < 2 && killed.insert(e.id).second) {
                ASSERT_TRUE(ok(game.send("hit " + std::to_string(e.id) + " head 1000")));
            }
        game.send("wait 0.1");
    }
    ASSERT_EQ(killed.size(), 2u);
}

TEST(MissionDecided, TwoKillsInOneFramePastTheTargetWin) {
    TempDir dir;
    DriveProcess game({"--prefs", dir.file("prefs.sqlite"), "--seed", "7"});
    startLevel(game, 1);
    // The first soldier falls while its wave still fills, so the wave grows to three.
    int first = -1;
    for (int i = 0; i < 600 && first < 0; ++i) {
        const auto e = enemies(game);
        if (!e.empty()) first = e[0].id;
        if (first < 0) game.send("step 1");
    }
    ASSERT_GE(first, 0);
    ASSERT_TRUE(ok(game.send("hit " + std::to_string(first) + " head 1000")));
    std::vector<Enemy> rest;
    for (int i = 0; i < 60 && rest.size() < 2; ++i) {
        game.send("step 1");
        rest = enemies(game);
    }
    ASSERT_EQ(rest.size(), 2u) << "a replacement came";
    // Both in one frame, as a grenade would: 1 then 3 against a target of 2.
    for (const Enemy& e : rest) ASSERT_TRUE(ok(game.send("hit " + std::to_string(e.id) + " head 1000")));
    game.send("step 2");
    EXPECT_EQ(game.send("text text_kill"), "{\"ok\":true,\"text\":\"3 / 2\"}");
    game.send("wait 3.2");
    EXPECT_EQ(game.send("active game_over_dialog"), "{\"ok\":true,\"active\":true}");
    EXPECT_EQ(game.send("pref get levels2"), "{\"ok\":true,\"value\":1}");
    EXPECT_EQ(game.finish(), 0);
}

TEST(MissionDecided, NoOfferOpensAfterTheWinningKillAndTheResultComes) {
    TempDir dir;
    DriveProcess game({"--prefs", dir.file("prefs.sqlite"), "--seed", "7"});
    startLevel(game, 1);
    winLevelOne(game);
    // Hurt to 16, then a hard soldier's 12: the hit that would make the offer.
    ASSERT_TRUE(ok(game.send("player damage " + std::to_string(health(game) - 16.0))));
    ASSERT_TRUE(ok(game.send("player damage 12")));
    game.send("step 2");
    EXPECT_EQ(game.send("active rewardedDialog"), "{\"ok\":true,\"active\":false}");
    EXPECT_EQ(game.send("timescale"), "{\"ok\":true,\"value\":1}");
    game.send("wait 3.2");
    EXPECT_EQ(game.send("active game_over_dialog"), "{\"ok\":true,\"active\":true}");
    EXPECT_EQ(game.send("pref get levels2"), "{\"ok\":true,\"value\":1}");
    EXPECT_EQ(game.finish(), 0);
}

TEST(MissionDecided, TheOfferIsUpAfterTheHitThatLeavesTheHardSoldiersNextShotDeadly) {
    TempDir dir;
    DriveProcess game({"--prefs", dir.file("prefs.sqlite"), "--seed", "7"});
    startLevel(game, 1);
    game.send("wait 1");
    ASSERT_TRUE(ok(game.send("player damage " + std::to_string(health(game) - 16.0))));
    game.send("step 1");
    EXPECT_EQ(game.send("active rewardedDialog"), "{\"ok\":true,\"active\":false}") << "16 is not low yet";
    ASSERT_TRUE(ok(game.send("player damage 12")));
    game.send("step 1");
    EXPECT_NEAR(health(game), 4.0, 1e-3);
    EXPECT_EQ(game.send("active rewardedDialog"), "{\"ok\":true,\"active\":true}") << "up before the next shot";
    EXPECT_EQ(game.send("timescale"), "{\"ok\":true,\"value\":0}");
    // Left alone it closes after its countdown, and it is not made again in this mission.
    game.send("wait 5");
    EXPECT_EQ(game.send("active rewardedDialog"), "{\"ok\":true,\"active\":false}");
    EXPECT_EQ(game.send("timescale"), "{\"ok\":true,\"value\":1}");
    ASSERT_TRUE(ok(game.send("player damage 1")));
    game.send("step 1");
    EXPECT_EQ(game.send("active rewardedDialog"), "{\"ok\":true,\"active\":false}");
    EXPECT_EQ(game.finish(), 0);
}

TEST(MissionDecided, TheBossInRangeHurtsThePlayer) {
    TempDir dir;
    DriveProcess game({"--prefs", dir.file("prefs.sqlite"), "--seed", "11"});
    startLevel(game, 8, true);
    ASSERT_EQ(game.send("player god on"), "{\"ok\":true}");  // through the soldiers' waves
    std::set<int> seen, soldiers;
    bool boss = false;
    for (int tick = 0; tick < 600 && !boss; ++tick) {
        if (game.send("active AdCloseButton") == "{\"ok\":true,\"active\":true}") game.send("click AdCloseButton");
        for (const Enemy& e : enemies(game)) {
            boss = boss || e.boss;
            if (!e.boss && !seen.insert(e.id).second && soldiers.insert(e.id).second) {
                ASSERT_TRUE(ok(game.send("hit " + std::to_string(e.id) + " head 1000")));
            }
        }
        game.send("wait 0.1");
    }
    ASSERT_TRUE(boss) << "the boss came";
    game.send("step 2");
    ASSERT_EQ(enemies(game).size(), 1u) << "only the boss is left to shoot";
    // It walks in from the far side of the compound and stops 12 m short.
    double metres = 1e9;
    for (int s = 0; s < 120 && metres > 13.0; ++s) {
        game.send("wait 1");
        metres = groundDistance(game);
    }
    ASSERT_LE(metres, 13.0) << "the boss came into fighting range";
    ASSERT_EQ(game.send("player god off"), "{\"ok\":true}");
    const double before = health(game);
    game.send("wait 5");  // eight shots
    EXPECT_LT(health(game), before - 30.0) << "at least a few of its 10-point hits landed";
    EXPECT_EQ(game.finish(), 0);
}

}  // namespace
}  // namespace sp::test
