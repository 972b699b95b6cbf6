// A new player's whole way through the real binary: splash, consent, shop, level selection, level 1
// won, back to level selection with level 2 open, quit from the menu, and the progress kept on disk.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/DriveTalk.h"

namespace sp::test {
namespace {

TEST(WholeGame, FromAnEmptyStoreToLevelTwoAndBackAfterARestart) {
    TempDir dir;
    const std::string store = dir.file("prefs.sqlite");
    {
        DriveProcess game({"--prefs", store, "--seed", "11"});
        // The connectivity guard would stop play on a machine without a network.
        ASSERT_TRUE(ok(game.send("net online")));
        EXPECT_EQ(game.send("scene"), "{\"ok\":true,\"index\":0,\"name\":\"Splash\"}");
        ASSERT_TRUE(waitForScene(game, 1, 12)) << "the splash leads to the main menu";

        // Consent, asked once.
        EXPECT_EQ(game.send("active consentDialaog"), "{\"ok\":true,\"active\":true}");
        ASSERT_TRUE(ok(game.send("click yes")));
        EXPECT_EQ(game.send("pref get Conscent_toggle"), "{\"ok\":true,\"value\":1}");

        // The shop hands out the starter gun; Select opens level selection.
        ASSERT_TRUE(ok(game.send("click Playbutton")));
        ASSERT_TRUE(waitForScene(game, 2, 3));
        game.send("step 5");
        EXPECT_EQ(game.send("pref get Car0"), "{\"ok\":true,\"value\":1}");
        EXPECT_EQ(game.send("pref get EquipGuns"), "{\"ok\":true,\"value\":1}");
        ASSERT_TRUE(ok(game.send("click SelectButton")));
        ASSERT_TRUE(waitForScene(game, 3, 3));
        game.send("step 5");
        EXPECT_EQ(game.send("pref get levels1"), "{\"ok\":true,\"value\":1}");

        // Level 1 in the compound.
        closeAnyAd(game);
        ASSERT_TRUE(ok(game.send("click CheckLevelIslocked0")));
        ASSERT_TRUE(ok(game.send("click Play")));
        ASSERT_TRUE(waitForScene(game, 4, 5));
        game.send("step 2");
        closeAnyAd(game);
        EXPECT_EQ(game.send("pref get currentLevel"), "{\"ok\":true,\"value\":1}");
        std::set<int> killed;
        for (int tick = 0; tick < 150 && killed.size() < 2; ++tick) {
            for (int id : enemyIds(game.send("enemies"))) {
                if (killed.count(id) || killed.size() == 2) continue;
                ASSERT_TRUE(ok(game.send("hit " + std::to_string(id) + " head 1000")));
                killed.insert(id);
            }
            game.send("wait 0.1");
        }
        ASSERT_EQ(killed.size(), 2u) << "the wave arrived";
        game.send("wait 3.5");
        EXPECT_EQ(game.send("active game_over_dialog"), "{\"ok\":true,\"active\":true}");
        EXPECT_EQ(game.send("text text_kill"), "{\"ok\":true,\"text\":\"2 / 2\"}");

        // Next: level selection with level 2 open.
        closeAnyAd(game);
        ASSERT_TRUE(ok(game.send("click Next_button")));
        ASSERT_TRUE(waitForScene(game, 3, 3));
        game.send("step 5");
        closeAnyAd(game);
        EXPECT_EQ(game.send("pref get levels2"), "{\"ok\":true,\"value\":1}");
        EXPECT_EQ(game.send("active locks1"), "{\"ok\":true,\"active\":false}") << "level 2's lock is gone";

        // Quit from the main menu's exit question.
        ASSERT_TRUE(ok(game.send("load 1")));
        game.send("step 5");
        closeAnyAd(game);
        ASSERT_TRUE(ok(game.send("click ExitButton")));
        ASSERT_TRUE(ok(game.send("click Onyesclick")));
        EXPECT_EQ(game.finish(), 0);
    }

    // What another tool sees on disk.
    EXPECT_EQ(sqlite(store, "select value from prefs where key='levels2'"), "1");
    EXPECT_EQ(sqlite(store, "select value from prefs where key='TotalReward'"), "18");
    EXPECT_EQ(sqlite(store, "select value from prefs where key='Conscent_toggle'"), "1");
    EXPECT_EQ(sqlite(store, "pragma integrity_check"), "ok");

    // A restart keeps all of it, and the question is not asked again.
    DriveProcess again({"--prefs", store, "--scene", "1"});
    ASSERT_TRUE(ok(again.send("net online")));
    again.send("step 10");
    EXPECT_EQ(again.send("active consentDialaog"), "{\"ok\":true,\"active\":false}");
    EXPECT_EQ(again.send("pref get levels2"), "{\"ok\":true,\"value\":1}");
    EXPECT_EQ(again.send("pref get TotalReward"), "{\"ok\":true,\"value\":18}");
    again.send("quit");
    EXPECT_EQ(again.waitExit(), 0);
}

}  // namespace
}  // namespace sp::test
