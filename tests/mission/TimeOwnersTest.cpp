// The mission's dialogs, its offer and the app's pause share game time without undoing each other.
#include "MissionFixture.h"
#include "ids/GameIds.h"

namespace sp::test {
namespace {

// Time may run again only when the last holder has let go, so the tests open two holders and
// release them in different orders.
class TimeOwnersTest : public MissionFixture {
protected:
    float scale() const { return engine.time().timeScale; }
    void lose() {
        // Starting the failure routine by name saves playing out the level's 100 s; 3.2 s covers
        // the delay before the result appears.
        gm->startRoutine(std::string("Failed_Dialog"));
        run(3.2);
        ASSERT_TRUE(gm->resultShown());
    }
};

TEST_F(TimeOwnersTest, TheOffersVideoEndingAfterALossLeavesTimeStoppedBehindTheFailureDialog) {
    startMission({.level = 1});
    lose();
    gm->ShowRewardedDialog();
    gm->GiveRewardToUser(2);
    // Five seconds exceed the offer's whole countdown, so a late end of it would also be caught
    // restarting time.
    run(5.0);
    EXPECT_TRUE(gm->game_over_dialog->activeSelf());
    EXPECT_EQ(scale(), 0.f);
}

TEST_F(TimeOwnersTest, ResumingThePauseDialogKeepsTheOpenOfferHoldingTime) {
    startMission({.level = 1});
    gm->ShowRewardedDialog();
    gm->Pause_buttonclick();
    gm->Resume_buttonclick();
    EXPECT_TRUE(gm->offerOpen());
    EXPECT_EQ(scale(), 0.f) << "the offer still holds time";
    run(5.0);
    EXPECT_FALSE(gm->offerOpen());
    EXPECT_EQ(scale(), 1.f);
}

TEST_F(TimeOwnersTest, TheOfferKeepsItsSecondsLeftWhileAnAdHoldsTheApp) {
    startMission({.level = 1});
    gm->ShowRewardedDialog();
    run(2.0);
    // Child 1 is the ring, since the fixture adds the watch button first. Its fill follows the
    // countdown and must stand still under the ad.
    const float fill = gm->rewardedDialog->transform().child(1)->object().getComponent<ui::Image>()->fillAmount;
    engine.setAppPaused(AppPause::AdCard, true);
    run(30.0);
    EXPECT_TRUE(gm->offerOpen()) << "real time under the ad does not count";
    EXPECT_FLOAT_EQ(gm->rewardedDialog->transform().child(1)->object().getComponent<ui::Image>()->fillAmount, fill);
    engine.setAppPaused(AppPause::AdCard, false);
    // 2.0 s and 2.6 s make 4.6 s, still open; another 0.3 s passes the end. The 30 s of the ad are
    // left out.
    run(2.6);
    EXPECT_TRUE(gm->offerOpen());
    run(0.3);
    EXPECT_FALSE(gm->offerOpen()) << "it closes after the seconds it had left";
    EXPECT_EQ(scale(), 1.f);
}

TEST_F(TimeOwnersTest, NextAfterALossOpensLevelSelectionAtScaleOne) {
    startMission({.level = 1});
    lose();
    ASSERT_EQ(scale(), 0.f);
    gm->Next_buttonClick();
    step();
    EXPECT_EQ(engine.activeSceneIndex(), ids::kLevelSelectionScene);
    EXPECT_EQ(scale(), 1.f);
}

TEST_F(TimeOwnersTest, LeavingTheWindowMidMissionComesBackToThePauseDialog) {
    startMission({.level = 1, .spawnInitially = true});
    step(3);
    engine.setAppPaused(AppPause::FocusLost, true);
    // The dialog opens within the call itself, with no frame in between.
    EXPECT_TRUE(gm->game_pause_dialog->activeSelf());
    EXPECT_TRUE(Constants::Isgamepaused);
    engine.setAppPaused(AppPause::FocusLost, false);
    step(30);
    EXPECT_TRUE(gm->game_pause_dialog->activeSelf()) << "still paused once back";
    EXPECT_EQ(scale(), 0.f);
    gm->Resume_buttonclick();
    EXPECT_EQ(scale(), 1.f);

    // An ad is no reason to open the dialog, and neither is a decided mission.
    engine.setAppPaused(AppPause::AdCard, true);
    engine.setAppPaused(AppPause::AdCard, false);
    EXPECT_FALSE(gm->game_pause_dialog->activeSelf());
    lose();
    engine.setAppPaused(AppPause::Background, true);
    EXPECT_FALSE(gm->game_pause_dialog->activeSelf());
}

TEST_F(TimeOwnersTest, EscapeOpensAndClosesThePauseDialog) {
    startMission({.level = 1});
    for (bool open : {true, false, true}) {
        engine.input().queue({InputEvent::Kind::KeyDown, "escape"});
        // The key is released in the same frame, so the next round counts as a new press. Closing
        // also has to work at time scale 0.
        engine.input().queue({InputEvent::Kind::KeyUp, "escape"});
        step();
        EXPECT_EQ(gm->game_pause_dialog->activeSelf(), open);
        EXPECT_EQ(scale(), open ? 0.f : 1.f);
    }
}

}  // namespace
}  // namespace sp::test
