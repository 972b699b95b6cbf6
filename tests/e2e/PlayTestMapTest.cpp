// The real binary in the kit test map: a fight that can be won, and the menu's quit leaves cleanly.
#include <gtest/gtest.h>


#include "support/DriveTalk.h"

namespace sp::test {
namespace {

int firstEnemyId(const std::string& enemies) {
    const std::vector<int> ids = enemyIds(enemies);
    return ids.empty() ? -1 : ids.front();
}

TEST(PlayTestMap, AFightThatCanBeWonAndTheMenusQuitLeavesCleanly) {
    TempDir dir;
    DriveProcess game({"--prefs", dir.file("prefs.sqlite"), "--seed", "3"});
    // The connectivity guard would stop play on a machine without a network.
    ASSERT_EQ(game.send("net online"), "{\"ok\":true}");
    EXPECT_EQ(game.send("load 7"), "{\"ok\":true,\"index\":7}");
    EXPECT_EQ(game.send("scene"), "{\"ok\":true,\"index\":7,\"name\":\"KitTest\"}");

    const std::string player = game.send("player");
    EXPECT_NE(player.find("\"health\":100"), std::string::npos) << player;
    const std::string enemies = game.send("enemies");
    const int id = firstEnemyId(enemies);
    ASSERT_GE(id, 0) << enemies;
    const std::string killed = game.send("hit " + std::to_string(id) + " head 1000");
    EXPECT_NE(killed.find("\"health\":"), std::string::npos) << killed;
    game.send("step 10");
    EXPECT_EQ(game.send("enemies").find("\"id\":" + std::to_string(id) + ","), std::string::npos)
        << "a dead enemy is no longer listed";

    EXPECT_TRUE(game.send("player damage 30").find("\"health\":70") != std::string::npos);
    EXPECT_EQ(game.send("load 1"), "{\"ok\":true,\"index\":1}");
    game.send("step 2");
    ASSERT_EQ(game.send("click ExitButton").rfind("{\"ok\":true", 0), 0u);
    ASSERT_EQ(game.send("click Onyesclick").rfind("{\"ok\":true", 0), 0u);
    EXPECT_EQ(game.finish(), 0) << "Quit ends the program";
}

}  // namespace
}  // namespace sp::test
