// Level 1 in the real binary: the compound loads, its one wave of two comes after the banner, both
// die to one shot each, and the result dialog opens with the win, the score and the next level unlocked.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/DriveTalk.h"

namespace sp::test {
namespace {

TEST(MissionLevel1, TwoKillsWinTheLevelAndUnlockTheNext) {
    TempDir dir;
    DriveProcess game({"--prefs", dir.file("prefs.sqlite"), "--seed", "7"});
    // The connectivity guard would stop play on a machine without a network.
    ASSERT_EQ(game.send("net online"), "{\"ok\":true}");
    ASSERT_EQ(game.send("pref set currentLevel 1"), "{\"ok\":true,\"value\":1}");
    ASSERT_EQ(game.send("load 4"), "{\"ok\":true,\"index\":4}");
    game.send("step 2");
    EXPECT_EQ(game.send("scene"), "{\"ok\":true,\"index\":4,\"name\":\"MissionCompound\"}");
    EXPECT_EQ(game.send("text text_kill"), "{\"ok\":true,\"text\":\"0 / 2\"}");
    EXPECT_EQ(game.send("active game_over_dialog"), "{\"ok\":true,\"active\":false}");

    // Kill the enemies as they appear: the wave waits for its banner (2 s, then 4 s of slide). A kill
    // while the wave is still filling brings one more, so stop at the level's two.
    std::set<int> killed;
    for (int tick = 0; tick < 120 && killed.size() < 2; ++tick) {
        for (int id : enemyIds(game.send("enemies"))) {
            if (killed.count(id) || killed.size() == 2) continue;
            const std::string hit = game.send("hit " + std::to_string(id) + " head 1000");
            ASSERT_EQ(hit.rfind("{\"ok\":true", 0), 0u) << hit;
            killed.insert(id);
        }
        game.send("wait 0.1");
    }
    ASSERT_EQ(killed.size(), 2u) << "the wave arrived";
    game.send("step 2");
    EXPECT_EQ(game.send("text text_kill"), "{\"ok\":true,\"text\":\"2 / 2\"}");
    EXPECT_EQ(game.send("active game_over_dialog"), "{\"ok\":true,\"active\":false}") << "the win waits 3 s";

    game.send("wait 3.2");
    EXPECT_EQ(game.send("active game_over_dialog"), "{\"ok\":true,\"active\":true}");
    EXPECT_EQ(game.send("text text_kill"), "{\"ok\":true,\"text\":\"2 / 2\"}");
    EXPECT_EQ(game.send("pref get levels2"), "{\"ok\":true,\"value\":1}");
    EXPECT_EQ(game.send("image game_over_dialog_image").rfind("{\"ok\":true,\"sprite\":\"mission_complete\"", 0), 0u);
    EXPECT_EQ(game.send("text game_overTotolKill"), "{\"ok\":true,\"text\":\"2\"}");
    EXPECT_EQ(game.send("text game_overReward"), "{\"ok\":true,\"text\":\"18\"}") << "one shot each pays 9";
    EXPECT_EQ(game.send("pref get TotalReward"), "{\"ok\":true,\"value\":18}");
    EXPECT_EQ(game.send("active Next_button"), "{\"ok\":true,\"active\":true}");

    EXPECT_EQ(game.send("click Next_button").rfind("{\"ok\":true", 0), 0u);
    game.send("step 2");
    EXPECT_EQ(game.send("scene").rfind("{\"ok\":true,\"index\":3", 0), 0u) << "Next leads to level selection";
    EXPECT_EQ(game.finish(), 0);
}

}  // namespace
}  // namespace sp::test
