// The arena in the real binary: from the main menu into the arena, through the three weapons,
// robot 1 and then robot 2 destroyed, death in the fire pit, and the way out to the splash.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/DriveTalk.h"

namespace sp::test {
namespace {

bool has(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

// Shoots the one listed robot, which must be `name`, until it falls.
void destroy(DriveProcess& game, const std::string& name) {
    const std::vector<Enemy> listed = enemies(game);
    ASSERT_EQ(listed.size(), 1u) << "one robot fights at a time";
    ASSERT_EQ(listed[0].name, name);
    const std::string id = std::to_string(listed[0].id);
    for (int shot = 0; shot < 20 && !enemies(game).empty(); ++shot) {
        game.send("hit " + id + " body 40");
        game.send("step 1");
    }
    const std::vector<Enemy> after = enemies(game);
    EXPECT_TRUE(after.empty() || after[0].name != name);
}

TEST(Arena, FromTheMenuThroughBothRobotsToDeathInFireAndBackToTheSplash) {
    TempDir dir;
    DriveProcess game({"--prefs", dir.file("prefs.sqlite"), "--scene", "1", "--seed", "5"});
    ASSERT_TRUE(ok(game.send("net online")));
    game.send("step 2");
    if (game.send("active consentDialaog") == "{\"ok\":true,\"active\":true}") {
        ASSERT_TRUE(ok(game.send("click yes")));
        game.send("step 2");
    }
    ASSERT_TRUE(ok(game.send("click ArenaButton")));
    game.send("step 2");
    ASSERT_EQ(game.send("scene"), "{\"ok\":true,\"index\":6,\"name\":\"Arena\"}");
    game.send("step 30");

    // Armed with the rifle; the keys and the wheel switch, and the counters follow.
    EXPECT_TRUE(has(game.send("weapon"), "\"name\":\"Gun\",\"slot\":1,\"ammo\":30,\"spare\":120"));
    EXPECT_EQ(game.send("text bulletGUI"), "{\"ok\":true,\"text\":\"30/120\"}");
    game.send("key press 2");
    game.send("step 3");
    EXPECT_TRUE(has(game.send("weapon"), "\"name\":\"SnaiperRifle\",\"slot\":2"));
    game.send("button press Aim");
    game.send("step 40");
    EXPECT_TRUE(has(game.send("weapon"), "\"aim\":true,\"scoped\":true"));
    game.send("key press 3");
    game.send("step 3");
    EXPECT_TRUE(has(game.send("weapon"), "\"slot\":2")) << "no switch while scoped";
    game.send("button press Aim");
    game.send("step 40");
    game.send("key press 3");
    game.send("step 3");
    EXPECT_TRUE(has(game.send("weapon"), "\"name\":\"RocketLauncher\",\"slot\":3"));
    game.send("scroll 1");
    game.send("step 3");
    EXPECT_TRUE(has(game.send("weapon"), "\"slot\":1")) << "the wheel wraps from 3 to 1";

    // Robot 1, then robot 2.
    EXPECT_EQ(game.send("pref get Score"), "{\"ok\":true,\"value\":0}");
    destroy(game, "robot1");
    EXPECT_EQ(game.send("pref get Score"), "{\"ok\":true,\"value\":1}");
    game.send("step 2");
    destroy(game, "robot2");
    EXPECT_EQ(game.send("pref get Score"), "{\"ok\":true,\"value\":2}");
    game.send("step 10");
    EXPECT_TRUE(enemies(game).empty()) << "no third robot";

    // Into the fire pit straight ahead, and stay there.
    const std::string before = game.send("player");
    ASSERT_TRUE(has(before, "\"dead\":false")) << before;
    game.send("key down w");
    game.send("step 216");
    game.send("key up w");
    std::string state;
    for (int i = 0; i < 40 && !has(state, "\"dead\":true"); ++i) {
        game.send("step 6");
        state = game.send("player");
    }
    ASSERT_TRUE(has(state, "\"health\":0,\"dead\":true")) << state;
    EXPECT_EQ(game.send("text hptext"), "{\"ok\":true,\"text\":\"0\"}");
    game.send("wait 0.5");
    EXPECT_EQ(game.send("scene"), "{\"ok\":true,\"index\":6,\"name\":\"Arena\"}") << "the fade takes a second";
    game.send("wait 0.7");
    EXPECT_EQ(game.send("scene"), "{\"ok\":true,\"index\":0,\"name\":\"Splash\"}");
}

}  // namespace
}  // namespace sp::test
