// The real binary from an empty store through the splash, the consent question and the main menu
// into the gun shop, then quit from the menu and start again with the answer kept.
#include <gtest/gtest.h>

#include <string>

#include "support/DriveTalk.h"

namespace sp::test {
namespace {
bool has(const std::string& text, const std::string& needle) { return text.find(needle) != std::string::npos; }

TEST(FrontEndMenu, FirstRunAsksOnceThenPlayReachesTheShopAndTheAnswerOutlivesQuit) {
    TempDir dir;
    {
        DriveProcess game({"--prefs", dir.file("prefs.sqlite")});
        // The simulated connection is set first, so the result does not depend on the network of
        // the machine running the test.
        ASSERT_TRUE(ok(game.send("net online")));
        EXPECT_EQ(game.send("scene"), "{\"ok\":true,\"index\":0,\"name\":\"Splash\"}");
        EXPECT_EQ(game.send("active nointernetDialog"), "{\"ok\":true,\"active\":false}");
        // The splash still shows after 4 seconds and is gone after 7, so the two waits bracket the
        // moment of the change without fixing it exactly.
        game.send("wait 4");
        EXPECT_EQ(game.send("scene"), "{\"ok\":true,\"index\":0,\"name\":\"Splash\"}") << "still fading";
        game.send("wait 3");
        EXPECT_EQ(game.send("scene"), "{\"ok\":true,\"index\":1,\"name\":\"MainMenu\"}");
        game.send("step 2");

        EXPECT_EQ(game.send("active consentDialaog"), "{\"ok\":true,\"active\":true}") << "the first run asks";
        // Before any answer is given, the ad networks may only be used in their non-personalized
        // form.
        const std::string opening = game.send("ads");
        EXPECT_TRUE(has(opening, "DisplayAdNetwork.Interstitial.load(nonPersonalized)")) << opening;
        EXPECT_TRUE(has(opening, "VideoAdNetwork.initialize(nonPersonalized)")) << opening;

        ASSERT_TRUE(ok(game.send("click yes")));
        game.send("step");
        EXPECT_EQ(game.send("active consentDialaog"), "{\"ok\":true,\"active\":false}");
        EXPECT_EQ(game.send("pref get Conscent_toggle"), "{\"ok\":true,\"value\":1}");
        EXPECT_EQ(game.send("pref get UserBasedADS"), "{\"ok\":true,\"value\":1}");
        // Yes switches both networks to personalized ads, in step with the two stored values
        // above.
        const std::string answered = game.send("ads");
        EXPECT_TRUE(has(answered, "DisplayAdNetwork.initialize(personalized)")) << answered;
        EXPECT_TRUE(has(answered, "VideoAdNetwork.initialize(personalized)")) << answered;

        game.send("log");
        ASSERT_TRUE(ok(game.send("click Button_Rateus")));
        EXPECT_TRUE(has(game.send("log"), "open URL market://details?id="));

        ASSERT_TRUE(ok(game.send("click Playbutton")));
        game.send("step 2");
        EXPECT_EQ(game.send("scene"), "{\"ok\":true,\"index\":2,\"name\":\"GunSelection\"}");
        EXPECT_EQ(game.send("active adstest"), "{\"ok\":true,\"active\":true}");
        EXPECT_EQ(game.send("active NoInternetConnection"), "{\"ok\":true,\"active\":true}") << "the guard stays";

        // Back to the main menu, as the exit question is asked there and not in the shop.
        ASSERT_TRUE(ok(game.send("load 1")));
        game.send("step 2");
        ASSERT_TRUE(ok(game.send("click ExitButton")));
        game.send("step");
        EXPECT_EQ(game.send("active ExitDialog"), "{\"ok\":true,\"active\":true}");
        ASSERT_TRUE(ok(game.send("click Onyesclick")));
        // The click has already asked for the exit, so this collects the status of a program that
        // is ending by itself.
        EXPECT_EQ(game.finish(), 0) << "yes on the exit question ends the program";
    }
    // Starting in scene 1 skips the splash and goes straight to the place where the question would
    // appear.
    DriveProcess again({"--prefs", dir.file("prefs.sqlite"), "--scene", "1"});
    ASSERT_TRUE(ok(again.send("net online")));
    again.send("step 2");
    EXPECT_EQ(again.send("active consentDialaog"), "{\"ok\":true,\"active\":false}") << "answered runs never ask";
    EXPECT_EQ(again.send("pref get UserBasedADS"), "{\"ok\":true,\"value\":1}");
    EXPECT_EQ(again.finish(), 0);
}

TEST(FrontEndMenu, OfflineHoldsTheSplashUntilTheLineIsBack) {
    TempDir dir;
    DriveProcess game({"--prefs", dir.file("prefs.sqlite"), "--offline"});
    game.send("step 2");
    EXPECT_EQ(game.send("active nointernetDialog"), "{\"ok\":true,\"active\":true}");
    // A time scale of 0 freezes game time while frames are still processed.
    EXPECT_EQ(game.send("timescale"), "{\"ok\":true,\"value\":0}");
    // Ten seconds would be more than enough to leave the splash online, where 7 suffice.
    game.send("wait 10");
    EXPECT_EQ(game.send("scene"), "{\"ok\":true,\"index\":0,\"name\":\"Splash\"}") << "no game time offline";
    ASSERT_TRUE(ok(game.send("net online")));
    game.send("step");
    EXPECT_EQ(game.send("active nointernetDialog"), "{\"ok\":true,\"active\":false}");
    EXPECT_EQ(game.send("timescale"), "{\"ok\":true,\"value\":1}");
    // The offline wait did not count, so the splash needs its full time from here; 8 seconds
    // covers the 7 that suffice online.
    game.send("wait 8");
    EXPECT_EQ(game.send("scene"), "{\"ok\":true,\"index\":1,\"name\":\"MainMenu\"}");
    EXPECT_EQ(game.finish(), 0);
}

}  // namespace
}  // namespace sp::test
