// The shop and level selection in the real binary: buy a gun, go on to level selection, start
// level 1 and land in its mission map with the level stored.
#include <gtest/gtest.h>

#include "support/DriveTalk.h"

namespace sp::test {
namespace {
std::string value(int v) { return "{\"ok\":true,\"value\":" + std::to_string(v) + "}"; }

TEST(FrontEndShop, BuyTheSecondGunThenStartLevelOne) {
    TempDir dir;
    DriveProcess game({"--prefs", dir.file("prefs.sqlite")});
    // The connectivity guard would stop play on a machine without a network.
    ASSERT_EQ(game.send("net online"), "{\"ok\":true}");
    ASSERT_EQ(game.send("load 2"), "{\"ok\":true,\"index\":2}");
    // 60 is enough for the gun priced at 50 and leaves a remainder that can be told apart from an
    // untouched or emptied purse.
    ASSERT_TRUE(ok(game.send("pref set TotalReward 60")));
    game.send("step 2");
    EXPECT_EQ(game.send("text totalcashyouhave"), "{\"ok\":true,\"text\":\"60\"}");
    EXPECT_EQ(game.send("active locks1"), "{\"ok\":true,\"active\":true}");

    ASSERT_TRUE(ok(game.send("click SelectGunInside1")));
    EXPECT_EQ(game.send("text carselectiontext"), "{\"ok\":true,\"text\":\"50\"}");
    ASSERT_TRUE(ok(game.send("click BuyButton")));
    game.send("step 1");
    // 60 - 50 = 10: the price is taken once.
    EXPECT_EQ(game.send("pref get TotalReward"), value(10));
    EXPECT_EQ(game.send("pref get Car1"), value(1));
    // The equipped gun is stored counting from 1, while the controls count from 0:
    // SelectGunInside1 gives 2.
    EXPECT_EQ(game.send("pref get EquipGuns"), value(2));
    EXPECT_EQ(game.send("active buybutton"), "{\"ok\":true,\"active\":false}");
    EXPECT_EQ(game.send("active locks1"), "{\"ok\":true,\"active\":false}");

    ASSERT_TRUE(ok(game.send("click SelectButton")));
    game.send("step 1");
    ASSERT_EQ(game.send("scene"), "{\"ok\":true,\"index\":3,\"name\":\"LevelSelection\"}");
    game.send("step 1");
    EXPECT_EQ(game.send("text levelTarget"), "{\"ok\":true,\"text\":\"Kill 2 terrorists and clear the area\"}");
    // The same lock names now belong to levels: the first is open and the second still closed on a
    // new store.
    EXPECT_EQ(game.send("active locks0"), "{\"ok\":true,\"active\":false}");
    EXPECT_EQ(game.send("active locks1"), "{\"ok\":true,\"active\":true}");

    ASSERT_TRUE(ok(game.send("click CheckLevelIslocked0")));
    // The text now ends with a full stop, which it lacked before the click, so this shows that the
    // click rewrote it.
    EXPECT_EQ(game.send("text levelTarget"), "{\"ok\":true,\"text\":\"Kill 2 terrorists and clear the area.\"}");
    ASSERT_TRUE(ok(game.send("click Play")));
    game.send("step 1");
    const std::string scene = game.send("scene");
    EXPECT_NE(scene.find("\"index\":4,"), std::string::npos) << scene;
    // Level button 0 is stored as level 1.
    EXPECT_EQ(game.send("pref get currentLevel"), value(1));
    EXPECT_EQ(game.send("pref get RoboScene1"), value(0));
    EXPECT_EQ(game.finish(), 0);
}

}  // namespace
}  // namespace sp::test
