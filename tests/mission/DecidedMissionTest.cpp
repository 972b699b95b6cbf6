// A mission once decided: the overshooting win, leaving before the result dialog, the offer in the
// window after the winning kill, and balances at the top of the int range.
#include <climits>

#include "MissionFixture.h"
#include "ids/GameIds.h"
#include "platform/adnet/AdCard.h"

namespace sp::test {
namespace {

class DecidedMissionTest : public MissionFixture {
protected:
    /// Level 1 won by its two enemies; the result dialog is 3 s of game time away.
    void winLevelOne() {
        startMission({.level = 1, .spawnInitially = true});
        winMission();
        step();
        ASSERT_TRUE(Constants::isgameover);
        ASSERT_FALSE(gm->resultShown());
    }
    int pref(const char* key) { return engine.prefs().getInt(key); }
    void closeCards() {
        for (AdCard* card : engine.findObjectsOfType<AdCard>()) card->close();
        step();
    }
};

TEST_F(DecidedMissionTest, KillsPastTheTargetInOneFrameStillWin) {
    startMission({.level = 1, .spawnInitially = true});
    ASSERT_TRUE(waitForEnemies(2));
    // A replaced enemy and a grenade: three reports land in one frame against a target of two.
    for (int i = 0; i < 3; ++i) spawner->killEnemy(spawner->spawnNumber());
    step();
    EXPECT_TRUE(Constants::isgameover);
    run(3.1);
    EXPECT_TRUE(gm->resultShown());
    EXPECT_EQ(pref("levels2"), 1);
}

TEST_F(DecidedMissionTest, LeavingBeforeTheResultDialogKeepsTheWinOnce) {
    enum class Leave { MainMenu, Restart, Quit };
    for (Leave how : {Leave::MainMenu, Leave::Restart, Leave::Quit}) {
        const int c = static_cast<int>(how);
        engine.prefs().setInt("levels2", 0);
        engine.prefs().setInt(ids::kTotalReward, 100);
        winLevelOne();
        run(1.0);
        gm->Pause_buttonclick();
        // The pause's interstitial holds the app; the player closes it before choosing.
        closeCards();
        if (how == Leave::MainMenu) mainMenuPause->onClick.invoke("test");
        if (how == Leave::Restart) restartPause->onClick.invoke("test");
        if (how == Leave::Quit)
            engine.clear();
        else
            step(2);
        EXPECT_EQ(pref("levels2"), 1) << c;
        EXPECT_EQ(pref(ids::kTotalReward), 118) << c;
        EXPECT_EQ(logsWith("TotalReward 118").size(), 1u) << c;
        closeCards();
    }
}

TEST_F(DecidedMissionTest, ALossUnderWayStaysALossWhenTheLastKillComesAndThePlayerLeaves) {
    startMission({.level = 1, .spawnInitially = true});
    ASSERT_TRUE(waitForEnemies(2));
    gm->startRoutine(std::string("Failed_Dialog"));
    killAll();
    step();
    mainMenuPause->onClick.invoke("test");
    step(2);
    EXPECT_EQ(pref("levels2"), 0);
}

TEST_F(DecidedMissionTest, KillsAfterTheScoreBoardPayNothing) {
    winLevelOne();
    gm->ShowCoinsEffect(3);  // inside the window the kill still pays
    run(3.1);
    ASSERT_TRUE(gm->resultShown());
    EXPECT_EQ(pref(ids::kTotalReward), 21);
    gm->ShowCoinsEffect(9);
    EXPECT_EQ(gm->coins(), 21);
    mainMenuOver->onClick.invoke("test");
    step(2);
    EXPECT_EQ(pref(ids::kTotalReward), 21);
}

TEST_F(DecidedMissionTest, NoOfferOnceTheMissionIsWonAndTheResultStillComes) {
    winLevelOne();
    player->hitPoints = 14.f;
    player->ApplyDamage(1.f, nullptr, false);
    EXPECT_FALSE(gm->offerOpen());
    EXPECT_FALSE(gm->rewardedDialog->activeSelf());
    EXPECT_EQ(engine.time().timeScale, 1.f);
    run(3.1);
    EXPECT_TRUE(gm->resultShown());
}

TEST_F(DecidedMissionTest, AnOfferOpenAtTheWinningKillClosesAndItsVideoPaysNothing) {
    startMission({.level = 1, .spawnInitially = true});
    ASSERT_TRUE(waitForEnemies(2));
    player->hitPoints = 10.f;
    gm->ShowRewardedDialog();
    ASSERT_TRUE(gm->offerOpen());
    killAll();  // a grenade in the frame the offer opened
    step();
    EXPECT_FALSE(gm->offerOpen());
    EXPECT_EQ(engine.time().timeScale, 1.f);
    gm->GiveRewardToUser(2);
    EXPECT_EQ(player->hitPoints, 10.f);
    run(3.1);
    EXPECT_TRUE(gm->resultShown());
}

TEST_F(DecidedMissionTest, ALethalHitLeavesNoOfferAndTheFailureComes) {
    startMission({.level = 1});
    player->hitPoints = 14.f;
    player->ApplyDamage(50.f, nullptr, false);
    ASSERT_TRUE(player->dead);
    EXPECT_FALSE(gm->offerOpen());
    EXPECT_FALSE(gm->rewardedDialog->activeSelf());
    gm->ShowRewardedDialog();
    EXPECT_FALSE(gm->offerOpen()) << "never for a dead player";
    run(3.1);
    EXPECT_TRUE(gm->resultShown());
    EXPECT_EQ(engine.time().timeScale, 0.f);
}

TEST_F(DecidedMissionTest, AVideoPaysOnlyWhileItsOfferIsOpen) {
    startMission({.level = 1});
    player->hitPoints = 10.f;
    gm->GiveRewardToUser(2);
    EXPECT_EQ(player->hitPoints, 10.f) << "no offer was open";
    gm->ShowRewardedDialog();
    run(5.0);  // the offer runs out while the video plays
    ASSERT_FALSE(gm->offerOpen());
    gm->GiveRewardToUser(2);
    EXPECT_EQ(player->hitPoints, 10.f);
}

TEST_F(DecidedMissionTest, BalancesSaturateAndNeverGoNegative) {
    struct Case {
        int stored;
        int banked;
    };
    // The third is what a huge stored value reads as; an ordinary win on top must not wrap.
    const Case cases[] = {{INT_MAX, INT_MAX}, {INT_MAX - 5, INT_MAX}, {-100, 0}, {100, 118}};
    for (const Case& c : cases) {
        engine.prefs().setInt(ids::kTotalReward, c.stored);
        winLevelOne();
        run(3.1);
        EXPECT_EQ(pref(ids::kTotalReward), c.banked) << c.stored;
    }
    EXPECT_EQ(INT_MAX, INT_MAX);
    EXPECT_EQ(0, 0);
    EXPECT_EQ(5, 5);
}

}  // namespace
}  // namespace sp::test
