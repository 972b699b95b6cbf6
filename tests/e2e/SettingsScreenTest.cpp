// The settings screen in the real binary: opened from the main menu and from a paused mission, every
// change is kept across a restart, and a control dragged in the layout editor holds its place on
// another screen size.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/DriveTalk.h"

namespace sp::test {
namespace {

std::string pref(DriveProcess& game, const std::string& key) { return game.send("pref get " + key); }
// The complete answer expected from a pref query, for an exact comparison: value(60) is
// {"ok":true,"value":60}.
std::string value(int v) { return "{\"ok\":true,\"value\":" + std::to_string(v) + "}"; }

// Works for a fresh store and a used one, because the consent question is answered only if it is
// showing; left open it would lie over the menu. A failed ASSERT in here ends only this helper,
// not the test that called it.
void toMainMenu(DriveProcess& game) {
    ASSERT_TRUE(ok(game.send("net online")));
    ASSERT_TRUE(ok(game.send("load 1")));
    game.send("step 3");
    if (game.send("active consentDialaog") == "{\"ok\":true,\"active\":true}") {
        ASSERT_TRUE(ok(game.send("click no")));
    }
    game.send("step 2");
}

TEST(SettingsScreen, ChangesApplyAtOnceAndSurviveARestart) {
    TempDir dir;
    const std::string store = dir.file("prefs.sqlite");
    {
        // This process must have finished before the next one opens the same store. The two share
        // nothing but that file, so whatever the second run reads back was really written to it.
        DriveProcess game({"--prefs", store});
        toMainMenu(game);
        EXPECT_EQ(pref(game, "audio"), value(1)) << "a fresh store is audible";
        ASSERT_TRUE(ok(game.send("click SettingsButton")));
        game.send("step 2");
        ASSERT_EQ(game.send("active SettingsCanvas"), "{\"ok\":true,\"active\":true}");

        // Look: a slider pressed at its middle, and invert.
        ASSERT_TRUE(ok(game.send("click lookPadX")));
        // Stored as a whole number of percent; the second run shows the same setting as "205%".
        EXPECT_EQ(pref(game, "opt.lookPadX"), value(205));
        ASSERT_TRUE(ok(game.send("click invertY")));
        // The pref is read straight after a click, but a label is read only after a frame has been
        // stepped.
        game.send("step 1");
        EXPECT_EQ(game.send("text invertY/Text"), "{\"ok\":true,\"text\":\"ON\"}");
        // Sound: mute writes the sound switch at once.
        ASSERT_TRUE(ok(game.send("click showPage3")));
        ASSERT_TRUE(ok(game.send("click mute")));
        game.send("step 1");
        // The two keys run opposite ways: opt.mute at 1 means audio at 0. The second run checks
        // the way back.
        EXPECT_EQ(pref(game, "opt.mute"), value(1));
        EXPECT_EQ(pref(game, "audio"), value(0));
        // Graphics: the frame cap steps through its choices.
        ASSERT_TRUE(ok(game.send("click showPage4")));
        // Two clicks lead from a fresh store's choice to 60, so this count depends on both the
        // default and the order of the choices.
        ASSERT_TRUE(ok(game.send("click frameCap")));
        ASSERT_TRUE(ok(game.send("click frameCap")));
        game.send("step 1");
        EXPECT_EQ(game.send("text frameCap/Text"), "{\"ok\":true,\"text\":\"60\"}");
        // Touch: left-handed.
        ASSERT_TRUE(ok(game.send("click showPage2")));
        // Nothing is checked here; the second run finds opt.leftHanded at 1 in the store.
        ASSERT_TRUE(ok(game.send("click leftHanded")));

        ASSERT_TRUE(ok(game.send("click Back")));
        game.send("step 1");
        EXPECT_EQ(game.send("active SettingsCanvas"), "{\"ok\":true,\"active\":false}");
        EXPECT_EQ(game.send("active Playbutton"), "{\"ok\":true,\"active\":true}") << "back on the main menu";
        EXPECT_EQ(game.finish(), 0);
    }
    {
        DriveProcess game({"--prefs", store});
        toMainMenu(game);
        EXPECT_EQ(pref(game, "audio"), value(0)) << "still muted";
        // Each entry is a key and its expected number with one space between. "opt.frameCap 60"
        // splits at the space into the key opt.frameCap and value(60).
        for (const char* k : {"opt.lookPadX 205", "opt.invertY 1", "opt.mute 1", "opt.frameCap 60", "opt.leftHanded 1"}) {
            const std::string kv = k;
            const auto sp = kv.find(' ');
            EXPECT_EQ(pref(game, kv.substr(0, sp)), value(std::stoi(kv.substr(sp + 1)))) << kv;
        }
        ASSERT_TRUE(ok(game.send("click SettingsButton")));
        game.send("step 2");
        EXPECT_EQ(game.send("text lookPadXValue"), "{\"ok\":true,\"text\":\"205%\"}");
        ASSERT_TRUE(ok(game.send("click showPage3")));
        game.send("step 1");
        EXPECT_EQ(game.send("text mute/Text"), "{\"ok\":true,\"text\":\"ON\"}");
        // Mute came back from the store switched on, so a single click turns it off.
        ASSERT_TRUE(ok(game.send("click mute")));
        game.send("step 1");
        EXPECT_EQ(pref(game, "audio"), value(1)) << "unmuted, the switch is back on";
        // The pad's B is Back.
        ASSERT_TRUE(ok(game.send("pad connect")));
        ASSERT_TRUE(ok(game.send("pad press b")));
        game.send("step 1");
        EXPECT_EQ(game.send("active SettingsCanvas"), "{\"ok\":true,\"active\":false}");
        EXPECT_EQ(game.finish(), 0);
    }
}

// Settings are opened over a paused mission, where two things could wrongly start play again:
// opening the screen and closing it. The time scale is therefore checked before, during and after,
// and must be 0 each time.
TEST(SettingsScreen, APausedMissionStaysPausedUnderItAndBackReturnsToThePause) {
    TempDir dir;
    DriveProcess game({"--prefs", dir.file("prefs.sqlite")});
    ASSERT_TRUE(ok(game.send("net online")));
    // Set before the load, so the level number is already in the store when the mission scene
    // starts.
    ASSERT_TRUE(ok(game.send("pref set currentLevel 1")));
    ASSERT_TRUE(ok(game.send("load 4")));
    game.send("step 3");
    ASSERT_TRUE(ok(game.send("click Pause_button")));
    game.send("step 2");
    ASSERT_EQ(game.send("active game_pause_dialog"), "{\"ok\":true,\"active\":true}");
    ASSERT_EQ(game.send("timescale"), "{\"ok\":true,\"value\":0}");
    ASSERT_TRUE(ok(game.send("click SettingsButton")));
    // A longer wait than a frame or two, to catch anything that would set the time scale again
    // while the screen is open.
    game.send("wait 1");
    EXPECT_EQ(game.send("active SettingsCanvas"), "{\"ok\":true,\"active\":true}");
    EXPECT_EQ(game.send("timescale"), "{\"ok\":true,\"value\":0}");
    ASSERT_TRUE(ok(game.send("click Back")));
    game.send("step 1");
    EXPECT_EQ(game.send("active SettingsCanvas"), "{\"ok\":true,\"active\":false}");
    EXPECT_EQ(game.send("active game_pause_dialog"), "{\"ok\":true,\"active\":true}");
    EXPECT_EQ(game.send("timescale"), "{\"ok\":true,\"value\":0}");
    EXPECT_EQ(game.finish(), 0);
}

TEST(SettingsScreen, ADraggedButtonKeepsItsPlaceOnAnotherScreenSize) {
    TempDir dir;
    const std::string store = dir.file("prefs.sqlite");
    {
        DriveProcess game({"--prefs", store, "--screen", "2400x1080"});
        toMainMenu(game);
        ASSERT_TRUE(ok(game.send("click SettingsButton")));
        ASSERT_TRUE(ok(game.send("click showPage2")));
        ASSERT_TRUE(ok(game.send("click OpenLayoutEditor")));
        game.send("step 2");
        const std::string r = game.send("rect Handle_fire");
        ASSERT_TRUE(ok(r)) << r;
        const double x = number(r, "x") + number(r, "w") / 2, y = number(r, "y") + number(r, "h") / 2;
        // Drag the fire button to 40% across and 50% down.
        game.send("touch down 1 " + std::to_string(x) + " " + std::to_string(y));
        game.send("step 1");
        for (int i = 1; i <= 4; ++i) {
            game.send("touch move 1 " + std::to_string(x + (960 - x) * i / 4) + " " +
                      std::to_string(y + (540 - y) * i / 4));
            game.send("step 1");
        }
        game.send("touch up 1 960 540");
        game.send("step 2");
        EXPECT_EQ(pref(game, "opt.pos.fire.x"), value(40));
        EXPECT_EQ(pref(game, "opt.pos.fire.y"), value(50));
        const std::string moved = game.send("rect Handle_fire");
        EXPECT_NEAR(number(moved, "x") + number(moved, "w") / 2, 960, 13);
        EXPECT_EQ(game.finish(), 0);
    }
    {
        DriveProcess game({"--prefs", store, "--screen", "1280x720"});
        ASSERT_TRUE(ok(game.send("net online")));
        ASSERT_TRUE(ok(game.send("pref set currentLevel 1")));
        ASSERT_TRUE(ok(game.send("load 4")));
        game.send("step 3");
        // A first touch shows the touch controls.
        game.send("touch down 7 20 20");
        game.send("step 1");
        game.send("touch up 7 20 20");
        game.send("step 2");
        ASSERT_EQ(game.send("active TouchControls/FireButton"), "{\"ok\":true,\"active\":true}");
        const std::string r = game.send("rect TouchControls/FireButton");
        ASSERT_TRUE(ok(r)) << r;
        EXPECT_NEAR(number(r, "x") + number(r, "w") / 2, 0.4 * 1280, 1.5);
        EXPECT_NEAR(number(r, "y") + number(r, "h") / 2, 0.5 * 720, 1.5);
        EXPECT_EQ(game.finish(), 0);
    }
}

}  // namespace
}  // namespace sp::test
