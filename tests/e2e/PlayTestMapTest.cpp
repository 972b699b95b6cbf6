// The real binary from its first screen into the kit test map and out again, as a tester drives it.
#include <gtest/gtest.h>

#include <regex>

#include "support/DriveProcess.h"

namespace sp::test {
namespace {

int firstEnemyId(const std::string& enemies) {
    std::smatch m;
    return std::regex_search(enemies, m, std::regex("\"id\":([0-9]+)")) ? std::stoi(m[1]) : -1;
}

TEST(PlayTestMap, TitleLeadsToAFightThatCanBeWonAndQuitLeavesCleanly) {
    TempDir dir;
    DriveProcess game({"--prefs", dir.file("prefs.sqlite"), "--seed", "3"});
    EXPECT_EQ(game.send("scene"), "{\"ok\":true,\"index\":0,\"name\":\"Splash\"}");
    EXPECT_EQ(game.send("active PlayTestMap"), "{\"ok\":true,\"active\":true}");
    EXPECT_EQ(game.send("text PlayTestMap/Text"), "{\"ok\":true,\"text\":\"PLAY\"}");
    ASSERT_EQ(game.send("click PlayTestMap").rfind("{\"ok\":true", 0), 0u);
    game.send("step 2");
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
    EXPECT_EQ(game.send("load 0"), "{\"ok\":true,\"index\":0}");
    ASSERT_EQ(game.send("click Quit").rfind("{\"ok\":true", 0), 0u);
    EXPECT_EQ(game.finish(), 0) << "Quit ends the program";
}

}  // namespace
}  // namespace sp::test
