// A pad alone where it used to stop short, through the real binary: Start closes the mission's pause
// as it opens it, the arena's weapons step with Y and the shoulders, the arena's pause menu takes
// the focus, the focus starts where a player goes on (level selection, the won result), and on a
// small phone it reaches the settings and every row of a page that scrolls.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/DriveTalk.h"

namespace sp::test {
namespace {

// A field of an answer as text: a string as it is, anything else as JSON writes it ("1", "true").
std::string field(const std::string& answer, const std::string& key) {
    const Json j = parsed(answer);
    const auto it = j.find(key);
    if (it == j.end()) return "";
    return it->is_string() ? it->get<std::string>() : it->dump();
}

std::string focus(DriveProcess& game) { return field(game.send("pad"), "focus"); }

TEST(PadEverywhere, StartOpensAndClosesTheMissionPause) {
    TempDir dir;
    DriveProcess game({"--prefs", dir.file("prefs.sqlite"), "--seed", "7"});
    startLevel(game, 1);
    ASSERT_TRUE(ok(game.send("pad connect")));
    game.send("step 3");
    ASSERT_EQ(field(game.send("pad"), "playing"), "true");
    for (int round = 0; round < 2; ++round) {
        game.send("pad press start");
        game.send("step 2");
        EXPECT_EQ(game.send("active game_pause_dialog"), "{\"ok\":true,\"active\":true}") << "round " << round;
        EXPECT_EQ(game.send("timescale"), "{\"ok\":true,\"value\":0}");
        game.send("pad press start");
        game.send("step 2");
        EXPECT_EQ(game.send("active game_pause_dialog"), "{\"ok\":true,\"active\":false}") << "round " << round;
        EXPECT_EQ(game.send("timescale"), "{\"ok\":true,\"value\":1}");
    }
    EXPECT_EQ(game.finish(), 0);
}

TEST(PadEverywhere, ArenaWeaponsStepAsTheWheelAndThePauseMenuTakesTheFocus) {
    TempDir dir;
    DriveProcess game({"--prefs", dir.file("prefs.sqlite"), "--seed", "7"});
    ASSERT_TRUE(ok(game.send("load 6")));
    game.send("step 3");
    ASSERT_TRUE(ok(game.send("pad connect")));
    game.send("step 3");
    ASSERT_EQ(field(game.send("weapon"), "slot"), "1");
    // Forward with Y and the right shoulder, back with the left, wrapping as the wheel does.
    const struct {
        const char* button;
        const char* slot;
    } steps[] = {{"y", "2"}, {"rightshoulder", "3"}, {"y", "1"}, {"leftshoulder", "3"}, {"leftshoulder", "2"}};
    for (const auto& s : steps) {
        game.send(std::string("pad press ") + s.button);
        game.send("step 2");
        EXPECT_EQ(field(game.send("weapon"), "slot"), s.slot) << s.button;
    }
    // The shoulders no longer fire: the sniper's magazine is as it was.
    const std::string ammo = field(game.send("weapon"), "ammo");
    game.send("pad down rightshoulder");
    game.send("step 1");
    game.send("pad up rightshoulder");
    game.send("pad press leftshoulder");
    game.send("step 2");
    EXPECT_EQ(field(game.send("weapon"), "ammo"), ammo) << game.send("weapon");

    // A scoped sniper takes no switch: the rules of the wheel hold.
    ASSERT_EQ(field(game.send("weapon"), "slot"), "2");
    game.send("pad axis lefttrigger 1");
    game.send("step 2");
    game.send("pad axis lefttrigger 0");
    game.send("wait 1.5");
    ASSERT_EQ(field(game.send("weapon"), "aim"), "true");
    game.send("pad press y");
    game.send("step 2");
    EXPECT_EQ(field(game.send("weapon"), "slot"), "2") << "no switch while scoped";

    // Start pauses; the focus is on Continue, B and Start resume, A presses the focused button.
    for (const char* resume : {"b", "start"}) {
        game.send("pad press start");
        game.send("step 2");
        EXPECT_EQ(game.send("timescale"), "{\"ok\":true,\"value\":0}") << resume;
        EXPECT_EQ(focus(game), "Continue");
        game.send(std::string("pad press ") + resume);
        game.send("step 2");
        EXPECT_EQ(game.send("timescale"), "{\"ok\":true,\"value\":1}") << resume;
    }
    game.send("pad press start");
    game.send("step 2");
    game.send("pad press dpdown");
    game.send("step 1");
    game.send("pad press dpup");
    game.send("step 1");
    ASSERT_EQ(focus(game), "Continue");
    game.send("pad press a");
    game.send("step 2");
    EXPECT_EQ(game.send("timescale"), "{\"ok\":true,\"value\":1}") << "A on Continue resumes";
    game.send("pad press start");
    game.send("step 2");
    game.send("pad press dpdown");
    game.send("step 1");
    ASSERT_EQ(focus(game), "Menu");
    game.send("pad press a");
    game.send("step 3");
    EXPECT_EQ(field(game.send("scene"), "index"), "0") << "A on Menu leaves the arena";
    EXPECT_EQ(game.finish(), 0);
}

TEST(PadEverywhere, TheFocusStartsOnTheFirstOpenLevelAfterTheAd) {
    TempDir dir;
    DriveProcess game({"--prefs", dir.file("prefs.sqlite"), "--seed", "7"});
    ASSERT_TRUE(ok(game.send("net online")));
    ASSERT_TRUE(ok(game.send("pad connect")));
    ASSERT_TRUE(ok(game.send("load 3")));
    game.send("step 5");
    game.send("pad press x");  // any button shows the focus
    game.send("step 2");
    if (game.send("active AdCloseButton") == "{\"ok\":true,\"active\":true}") {
        ASSERT_EQ(focus(game), "AdCloseButton");
        game.send("pad press a");
        game.send("step 3");
    }
    EXPECT_EQ(focus(game), "CheckLevelIslocked0");
    EXPECT_EQ(game.finish(), 0);
}

TEST(PadEverywhere, OnASmallPhoneThePadReachesTheSettingsAndTheirLastRow) {
    TempDir dir;
    DriveProcess game({"--prefs", dir.file("prefs.sqlite"), "--screen", "640x360", "--dpi", "160"});
    ASSERT_TRUE(ok(game.send("net online")));
    ASSERT_TRUE(ok(game.send("pad connect")));
    ASSERT_TRUE(ok(game.send("load 1")));
    game.send("step 3");
    game.send("click no");
    game.send("step 3");
    game.send("pad press x");  // any button shows the focus
    game.send("step 2");
    // SETTINGS sits far up and to the side of the middle buttons; up still reaches it.
    for (int i = 0; i < 4 && focus(game) != "SettingsButton"; ++i) {
        game.send("pad press dpup");
        game.send("step 2");
    }
    ASSERT_EQ(focus(game), "SettingsButton");
    game.send("pad press a");
    game.send("step 3");
    ASSERT_EQ(game.send("active SettingsCanvas"), "{\"ok\":true,\"active\":true}");
    // Down through the rows and the scroll button to the page's last row, which starts out of sight.
    EXPECT_EQ(game.send("active invertY"), "{\"ok\":true,\"active\":false}");
    for (int i = 0; i < 12 && focus(game) != "invertY"; ++i) {
        game.send("pad press dpdown");
        game.send("step 2");
    }
    ASSERT_EQ(focus(game), "invertY");
    game.send("pad press a");
    game.send("step 2");
    EXPECT_EQ(game.send("pref get opt.invertY"), "{\"ok\":true,\"value\":1}");
    game.send("pad press b");
    game.send("step 3");
    EXPECT_EQ(game.send("active SettingsCanvas"), "{\"ok\":true,\"active\":false}");
    EXPECT_EQ(game.finish(), 0);
}

struct WonLevel {
    int level;
    const char* focus;
};

class PadAfterAWin : public ::testing::TestWithParam<WonLevel> {};

TEST_P(PadAfterAWin, TheFocusIsOnTheWayOn) {
    TempDir dir;
    DriveProcess game({"--prefs", dir.file("prefs.sqlite"), "--seed", "7"});
    startLevel(game, GetParam().level);
    ASSERT_TRUE(ok(game.send("player god on")));
    ASSERT_TRUE(ok(game.send("pad connect")));
    // Every enemy is shot as it comes, until the result dialog opens.
    std::set<int> hit;
    for (int tick = 0; tick < 1200; ++tick) {
        if (game.send("active game_over_dialog") == "{\"ok\":true,\"active\":true}") break;
        for (const Enemy& e : enemies(game))
            if (hit.insert(e.id).second) game.send("hit " + std::to_string(e.id) + " head 1000");
        game.send("wait 0.1");
    }
    game.send("wait 3.5");
    ASSERT_EQ(game.send("active game_over_dialog"), "{\"ok\":true,\"active\":true}");
    if (game.send("active AdCloseButton") == "{\"ok\":true,\"active\":true}") {
        game.send("pad press x");
        game.send("step 2");
        ASSERT_EQ(focus(game), "AdCloseButton");
        game.send("pad press a");
        game.send("step 3");
    }
    game.send("pad press x");  // any button shows the focus, if the ad did not
    game.send("step 2");
    EXPECT_EQ(focus(game), GetParam().focus);
    EXPECT_EQ(game.finish(), 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, PadAfterAWin,
                         ::testing::Values(WonLevel{1, "Next_button"}, WonLevel{20, "Mainmenu_gameover"}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

}  // namespace
}  // namespace sp::test
