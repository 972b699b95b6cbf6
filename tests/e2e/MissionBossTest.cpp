// Level 8 in the real binary: three waves of soldiers, then the boss robot walks in; the level is won
// only when it falls, and the next level is unlocked.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/DriveTalk.h"

namespace sp::test {
namespace {

TEST(MissionBoss, TheWavesThenTheBossAndItsFallWinsTheLevel) {
    TempDir dir;
    DriveProcess game({"--prefs", dir.file("prefs.sqlite"), "--seed", "11"});
    ASSERT_EQ(game.send("net online"), "{\"ok\":true}");
    ASSERT_EQ(game.send("pref set currentLevel 8"), "{\"ok\":true,\"value\":8}");
    ASSERT_EQ(game.send("pref set RoboScene8 1"), "{\"ok\":true,\"value\":1}");
    ASSERT_EQ(game.send("load 4"), "{\"ok\":true,\"index\":4}");
    game.send("step 2");
    EXPECT_EQ(game.send("scene"), "{\"ok\":true,\"index\":4,\"name\":\"MissionCompound\"}");
    EXPECT_EQ(game.send("text text_kill"), "{\"ok\":true,\"text\":\"0 / 7\"}");

    // Three waves of two. A kill while a wave still fills brings one more into it, so a soldier is
    // shot on the poll after it was first listed, when its wave is complete.
    std::set<int> seen, soldiers;
    int boss = -1;
    for (int tick = 0; tick < 600 && boss < 0; ++tick) {
        closeAnyAd(game);
        for (const Enemy& e : enemies(game)) {
            if (e.boss) {
                boss = e.id;
                break;
            }
            if (!seen.insert(e.id).second && !soldiers.count(e.id)) {
                const std::string hit = game.send("hit " + std::to_string(e.id) + " head 1000");
                ASSERT_TRUE(ok(hit)) << hit;
                soldiers.insert(e.id);
            }
        }
        game.send("wait 0.1");
    }
    ASSERT_GE(boss, 0) << "the boss came; " << soldiers.size() << " soldiers down";
    EXPECT_EQ(soldiers.size(), 6u) << "after the last wave";
    EXPECT_EQ(game.send("text text_kill"), "{\"ok\":true,\"text\":\"6 / 7\"}");
    EXPECT_EQ(game.send("active game_over_dialog"), "{\"ok\":true,\"active\":false}") << "not won without the boss";

    bool alive = true;
    for (int shot = 0; shot < 100 && alive; ++shot) {
        const std::string hit = game.send("hit " + std::to_string(boss) + " body 1000");
        game.send("step 1");
        alive = false;
        for (const Enemy& e : enemies(game)) alive = alive || e.id == boss;
        if (alive) {
            ASSERT_TRUE(ok(hit)) << hit;
        }
    }
    ASSERT_FALSE(alive) << "the boss fell";
    game.send("step 2");
    EXPECT_EQ(game.send("text text_kill"), "{\"ok\":true,\"text\":\"7 / 7\"}");
    EXPECT_EQ(game.send("pref get Score"), "{\"ok\":true,\"value\":1}") << "one robot destroyed";

    game.send("wait 3.2");
    closeAnyAd(game);
    EXPECT_EQ(game.send("active game_over_dialog"), "{\"ok\":true,\"active\":true}");
    EXPECT_EQ(game.send("image game_over_dialog_image").rfind("{\"ok\":true,\"sprite\":\"mission_complete\"", 0), 0u);
    EXPECT_EQ(game.send("pref get levels9"), "{\"ok\":true,\"value\":1}");
    EXPECT_EQ(game.finish(), 0);
}

// What the loading tip promises, through the player's own grenade path: one grenade bursting at
// the boss's feet leaves it standing, a second one fells it.
TEST(MissionBoss, ItStandsOneGrenadeAtItsFeetButNotTwo) {
    TempDir dir;
    DriveProcess game({"--prefs", dir.file("prefs.sqlite"), "--seed", "11"});
    ASSERT_EQ(game.send("net online"), "{\"ok\":true}");
    ASSERT_TRUE(ok(game.send("pref set currentLevel 8")));
    ASSERT_TRUE(ok(game.send("pref set RoboScene8 1")));
    ASSERT_EQ(game.send("load 4"), "{\"ok\":true,\"index\":4}");
    game.send("step 2");
    ASSERT_EQ(game.send("player god on"), "{\"ok\":true}");
    std::set<int> seen;
    int boss = -1;
    for (int tick = 0; tick < 600 && boss < 0; ++tick) {
        for (const Enemy& e : enemies(game)) {
            if (e.boss) boss = e.id;
            if (!e.boss && !seen.insert(e.id).second) game.send("hit " + std::to_string(e.id) + " head 1000");
        }
        game.send("wait 0.1");
    }
    ASSERT_GE(boss, 0) << "the boss came";
    auto state = [&](double& health, double& x, double& z) {
        for (const Enemy& e : enemies(game)) {
            if (e.id != boss) continue;
            health = e.health;
            x = e.x;
            z = e.z;
            return true;
        }
        return false;
    };
    double health = 0, x = 0, z = 0;
    ASSERT_TRUE(state(health, x, z));
    const double full = health;
    ASSERT_TRUE(ok(game.send("blast " + std::to_string(x + 0.5) + " 0.1 " + std::to_string(z))));
    game.send("step 30");
    ASSERT_TRUE(state(health, x, z)) << "one grenade at its feet leaves it standing";
    EXPECT_LT(health, full / 2) << "but takes more than half";
    ASSERT_TRUE(ok(game.send("blast " + std::to_string(x) + " 0.1 " + std::to_string(z - 0.5))));
    game.send("step 30");
    EXPECT_FALSE(state(health, x, z)) << "the second one fells it";
    EXPECT_EQ(game.finish(), 0);
}

}  // namespace
}  // namespace sp::test
