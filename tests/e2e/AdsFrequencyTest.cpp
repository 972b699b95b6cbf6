// A new player's first minutes in the real binary with the publisher's default settings: every
// screen still asks for its ad, but the networks let at most one full-screen ad a minute through,
// so between the main menu and the first won mission no more than two go up.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "support/DriveTalk.h"

namespace sp::test {
namespace {

int field(const std::string& answer, const std::string& name) { return parsed(answer).value(name, -1); }

// Plays on in small steps, closing every ad card as a player would and counting the cards.
class Player {
public:
    explicit Player(DriveProcess& g) : game(g) {}
    void play(double seconds) {
        for (double t = 0; t < seconds; t += 0.25) {
            look();
            game.send("wait 0.25");
        }
        look();
    }
    void look() {
        const bool up = game.send("active AdCard") == "{\"ok\":true,\"active\":true}";
        if (up && !cardUp) ++cards;
        cardUp = up;
        if (up && game.send("active AdCloseButton") == "{\"ok\":true,\"active\":true}") {
            game.send("click AdCloseButton");
            game.send("step 2");
            cardUp = game.send("active AdCard") == "{\"ok\":true,\"active\":true}";
        }
    }
    bool untilScene(int index, double seconds) {
        const std::string want = "\"index\":" + std::to_string(index) + ",";
        for (double t = 0; t < seconds; t += 0.25) {
            if (game.send("scene").find(want) != std::string::npos) return true;
            play(0.25);
        }
        return false;
    }
    DriveProcess& game;
    int cards = 0;
    bool cardUp = false;
};

TEST(AdsFrequency, AtMostTwoFullScreenAdsFromTheMainMenuToTheFirstWonMission) {
    TempDir dir;  // no publisher.ini: the default settings
    DriveProcess game({"--prefs", dir.file("prefs.sqlite"), "--seed", "11"});
    Player p(game);
    ASSERT_TRUE(ok(game.send("net online")));
    ASSERT_TRUE(p.untilScene(1, 12));
    EXPECT_EQ(game.send("ads cap"), "{\"ok\":true,\"interval\":60,\"shown\":0,\"capped\":0,\"since\":null}");
    ASSERT_TRUE(ok(game.send("click yes")));
    p.play(2);
    ASSERT_TRUE(ok(game.send("click Playbutton")));
    ASSERT_TRUE(p.untilScene(2, 3));
    p.play(2);
    ASSERT_TRUE(ok(game.send("click SelectButton")));
    ASSERT_TRUE(p.untilScene(3, 3));
    p.play(3);
    ASSERT_TRUE(ok(game.send("click CheckLevelIslocked0")));
    ASSERT_TRUE(ok(game.send("click Play")));
    ASSERT_TRUE(p.untilScene(4, 5));
    p.play(7);  // the banner, then the wave

    // A pause and back, as a player checks the controls.
    ASSERT_TRUE(ok(game.send("click Pause_button")));
    p.play(1);
    ASSERT_TRUE(ok(game.send("click Resume_button")));

    std::set<int> killed;
    for (int tick = 0; tick < 150 && killed.size() < 2; ++tick) {
        for (int id : enemyIds(game.send("enemies")))
            if (!killed.count(id) && killed.size() < 2 && ok(game.send("hit " + std::to_string(id) + " head 1000")))
                killed.insert(id);
        p.play(0.1);
    }
    ASSERT_EQ(killed.size(), 2u);
    p.play(10);  // the result dialog, and whatever video comes with it
    ASSERT_EQ(game.send("active game_over_dialog"), "{\"ok\":true,\"active\":true}");
    EXPECT_EQ(game.send("pref get levels2"), "{\"ok\":true,\"value\":1}");

    const std::string cap = game.send("ads cap");
    EXPECT_GE(p.cards, 1);
    EXPECT_LE(p.cards, 2) << cap;
    EXPECT_EQ(field(cap, "shown"), p.cards) << cap;
    EXPECT_GE(field(cap, "capped"), 1) << "the screens asked for more: " << cap;
    // Every screen still asked: level selection, Play, the pause and the result.
    const std::string calls = game.send("ads");
    for (const char* call :
         {"AutoInterstitialNetwork.showAd", "DisplayAdNetwork.Interstitial.isLoaded", "VideoAdNetwork.isReady"})
        EXPECT_NE(calls.find(call), std::string::npos) << call;
    EXPECT_EQ(game.finish(), 0);
}

TEST(AdsFrequency, APublisherIntervalOfZeroShowsTheAdOfEveryScreen) {
    TempDir dir;
    std::ofstream(dir.file("publisher.ini")) << "fullscreenMinIntervalSeconds = 0\n";
    DriveProcess game({"--prefs", dir.file("prefs.sqlite"), "--seed", "11"});
    Player p(game);
    ASSERT_TRUE(ok(game.send("net online")));
    ASSERT_TRUE(p.untilScene(1, 12));
    ASSERT_TRUE(ok(game.send("click yes")));
    p.play(2);
    EXPECT_EQ(field(game.send("ads cap"), "interval"), 0);
    ASSERT_TRUE(ok(game.send("load 3")));
    p.play(3);
    ASSERT_TRUE(ok(game.send("click CheckLevelIslocked0")));
    ASSERT_TRUE(ok(game.send("click Play")));
    ASSERT_TRUE(p.untilScene(4, 5));
    p.play(1);
    EXPECT_EQ(p.cards, 2) << "level selection's and Play's, seconds apart";
    EXPECT_EQ(field(game.send("ads cap"), "capped"), 0);
    EXPECT_EQ(game.finish(), 0);
}

}  // namespace
}  // namespace sp::test
