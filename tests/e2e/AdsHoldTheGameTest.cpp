// Level 1 in the real binary as a player meets it: the interstitial before the mission holds the
// game until its first click closes it, a lost focus pauses, a video after a loss leaves time
// stopped, clicks on the UI never shoot, Escape pauses, and a click within one frame still counts.
#include <gtest/gtest.h>

#include <string>

#include "support/DriveTalk.h"

namespace sp::test {
namespace {
const std::string kTrue = "{\"ok\":true,\"active\":true}";
const std::string kFalse = "{\"ok\":true,\"active\":false}";

std::string center(DriveProcess& game, const std::string& name) {
    const Json c = ask(game, "rect " + name).value("center", Json::array());
    if (c.size() != 2) return "";
    return c[0].dump() + " " + c[1].dump();
}

class AdsHoldTheGame : public ::testing::Test {
protected:
    AdsHoldTheGame() : game({"--prefs", dir.file("prefs.sqlite"), "--seed", "7"}) {}

    // From the menu (ads start there) through level selection into level 1. Play shows the
    // interstitial over the mission as it loads, once a minute has passed since the level
    // selection's own ad.
    void playLevelOneUnderTheInterstitial() {
        ASSERT_TRUE(ok(game.send("net online")));
        ASSERT_TRUE(waitForScene(game, 1, 12));
        ASSERT_TRUE(ok(game.send("click yes")));
        game.send("wait 2");
        ASSERT_TRUE(ok(game.send("load 3")));
        game.send("step 5");
        closeAnyAd(game);
        game.send("wait 61");  // the display interstitial loads again, and the networks' minute passes
        ASSERT_TRUE(ok(game.send("click CheckLevelIslocked0")));
        ASSERT_TRUE(ok(game.send("click Play")));
        ASSERT_TRUE(waitForScene(game, 4, 3));
        game.send("step 2");
    }
    void playLevelOne() {
        playLevelOneUnderTheInterstitial();
        closeAnyAd(game);
        game.send("wait 8");  // the banner, then the wave
    }

    TempDir dir;
    DriveProcess game;
};

TEST_F(AdsHoldTheGame, TheCardHoldsTheMissionAndItsCloseWorksOnTheFirstClick) {
    playLevelOneUnderTheInterstitial();
    ASSERT_EQ(game.send("active AdCloseButton"), kTrue);
    EXPECT_EQ(game.send("app"), "{\"ok\":true,\"paused\":true,\"causes\":[\"ad\"]}");
    const std::string timer = game.send("text TimerText"), player = game.send("player"), enemies = game.send("enemies"),
                      time = game.send("time");
    game.send("wait 10");  // long enough for the wave to come and shoot, were the game running
    EXPECT_EQ(game.send("text TimerText"), timer);
    EXPECT_EQ(game.send("player"), player);
    EXPECT_EQ(game.send("enemies"), enemies);
    EXPECT_EQ(game.send("time"), time) << "neither game nor real time of the game moved";

    ASSERT_TRUE(ok(game.send("click AdCloseButton")));
    EXPECT_EQ(game.send("active AdCloseButton"), kFalse) << "one click closes it";
    EXPECT_EQ(game.send("app"), "{\"ok\":true,\"paused\":false,\"causes\":[]}");
    game.send("step 2");
    EXPECT_EQ(game.send("text AmmoText"), "{\"ok\":true,\"text\":\"5\"}") << "the close fired no shot";
    game.send("wait 8");
    EXPECT_NE(game.send("text TimerText"), timer) << "the mission runs once the ad is gone";
    EXPECT_NE(game.send("enemies"), enemies);
    EXPECT_EQ(game.finish(), 0);
}

TEST_F(AdsHoldTheGame, LosingTheFocusPausesTheMissionAndComingBackFindsThePauseDialog) {
    playLevelOne();
    const std::string enemies = game.send("enemies"), timer = game.send("text TimerText");
    ASSERT_NE(enemies, "{\"ok\":true,\"enemies\":[]}");
    ASSERT_TRUE(ok(game.send("app focus off")));
    game.send("wait 3");
    EXPECT_EQ(game.send("enemies"), enemies) << "nobody moves while the window is away";
    EXPECT_EQ(game.send("text TimerText"), timer);
    ASSERT_TRUE(ok(game.send("app focus on")));
    game.send("wait 2");
    EXPECT_EQ(game.send("active game_pause_dialog"), kTrue);
    EXPECT_EQ(game.send("timescale"), "{\"ok\":true,\"value\":0}");
    EXPECT_EQ(game.send("enemies"), enemies);
    ASSERT_TRUE(ok(game.send("click Resume_button")));
    EXPECT_EQ(game.send("timescale"), "{\"ok\":true,\"value\":1}");
    EXPECT_EQ(game.finish(), 0);
}

TEST_F(AdsHoldTheGame, AFinishedVideoAfterALossLeavesTimeStoppedBehindTheFailureDialog) {
    playLevelOne();
    // The fight goes on until the minute since the interstitial is over.
    ASSERT_TRUE(ok(game.send("player god on")));
    game.send("wait 50");
    ASSERT_TRUE(ok(game.send("player damage 1000")));
    game.send("wait 3.5");
    ASSERT_EQ(game.send("active game_over_dialog"), kTrue);
    ASSERT_EQ(game.send("active AdCloseButton"), kTrue) << "the failure shows a video";
    game.send("wait 6");  // the drive's clock plays the video to its end
    EXPECT_EQ(game.send("active AdCloseButton"), kFalse);
    EXPECT_EQ(game.send("timescale"), "{\"ok\":true,\"value\":0}");
    EXPECT_EQ(game.send("active game_over_dialog"), kTrue);

    // Next takes the player to level selection, which runs at full speed once its ad is gone.
    ASSERT_TRUE(ok(game.send("click Next_button")));
    ASSERT_TRUE(waitForScene(game, 3, 2));
    game.send("step 2");
    closeAnyAd(game);
    EXPECT_EQ(game.send("timescale"), "{\"ok\":true,\"value\":1}");
    EXPECT_EQ(game.finish(), 0);
}

TEST_F(AdsHoldTheGame, ClicksOnTheUiFireNothingAndEscapePauses) {
    playLevelOne();
    const std::string full = "{\"ok\":true,\"text\":\"5\"}";
    ASSERT_EQ(game.send("text AmmoText"), full);

    // A press on the pause button: no shot.
    ASSERT_TRUE(ok(game.send("click Pause_button")));
    EXPECT_EQ(game.send("active game_pause_dialog"), kTrue);
    closeAnyAd(game);
    ASSERT_TRUE(ok(game.send("click Resume_button")));
    game.send("step 2");
    EXPECT_EQ(game.send("text AmmoText"), full) << "pausing and resuming fired nothing";

    // Press and release within one frame on the pause button still click it.
    const std::string pause = center(game, "Pause_button");
    ASSERT_FALSE(pause.empty());
    game.send("mouse move " + pause);
    game.send("mouse down 0");
    game.send("mouse up 0");
    game.send("step 1");
    EXPECT_EQ(game.send("active game_pause_dialog"), kTrue);
    closeAnyAd(game);
    ASSERT_TRUE(ok(game.send("click Resume_button")));
    EXPECT_EQ(game.send("text AmmoText"), full);

    // Escape (or the phone's back key) opens and closes the pause dialog, also within one frame.
    game.send("key down Escape");
    game.send("key up Escape");
    game.send("step 1");
    EXPECT_EQ(game.send("active game_pause_dialog"), kTrue);
    EXPECT_EQ(game.send("timescale"), "{\"ok\":true,\"value\":0}");
    closeAnyAd(game);
    game.send("key press Back");
    game.send("step 2");
    EXPECT_EQ(game.send("active game_pause_dialog"), kFalse);
    EXPECT_EQ(game.send("timescale"), "{\"ok\":true,\"value\":1}");

    // And a click into the game view does shoot.
    ASSERT_TRUE(ok(game.send("tap 640 360")));
    game.send("step 2");
    EXPECT_EQ(game.send("text AmmoText"), "{\"ok\":true,\"text\":\"4\"}");
    EXPECT_EQ(game.finish(), 0);
}

TEST_F(AdsHoldTheGame, EscapeIsBackOutsideTheMission) {
    ASSERT_TRUE(ok(game.send("net online")));
    ASSERT_TRUE(waitForScene(game, 1, 12));
    ASSERT_TRUE(ok(game.send("click yes")));
    ASSERT_TRUE(ok(game.send("load 3")));
    game.send("step 5");
    closeAnyAd(game);
    game.send("key press Escape");
    game.send("step 3");
    EXPECT_EQ(game.send("scene"), "{\"ok\":true,\"index\":2,\"name\":\"GunSelection\"}");
    game.send("key press Back");
    game.send("step 3");
    EXPECT_EQ(game.send("scene"), "{\"ok\":true,\"index\":1,\"name\":\"MainMenu\"}");
    closeAnyAd(game);
    game.send("key press Escape");
    game.send("step 2");
    EXPECT_EQ(game.send("active ExitDialog"), kTrue) << "the menu asks before quitting";
    game.send("key press Escape");
    game.send("step 2");
    EXPECT_EQ(game.send("active ExitDialog"), kFalse);
    EXPECT_EQ(game.finish(), 0);
}

}  // namespace
}  // namespace sp::test
