#include "MissionFixture.h"
#include "ids/GameIds.h"

namespace sp::test {
namespace {

class RewardsTest : public MissionFixture {};

TEST_F(RewardsTest, CoinsByHitsTaken) {
    struct Case {
        int hits, coins;
        const char* sprite;
    };
    for (const Case& c :
         {Case{1, 9, "nine"}, Case{2, 6, "six"}, Case{3, 6, "six"}, Case{4, 3, "three"}, Case{7, 3, "three"}}) {
        startMission({.level = 2, .spawnInitially = true});
        step(3);
        kill(*liveEnemies().at(0), c.hits);
        EXPECT_EQ(gm->coins(), c.coins) << c.hits << " hits";
        SceneObject* pic = gm->lastCoinPicture();
        ASSERT_NE(pic, nullptr);
        EXPECT_EQ(pic->getComponent<ui::Image>()->sprite.name, c.sprite);
        EXPECT_EQ(&pic->transform().parent()->object(), engine.find("EffectsPanal"));
        run(kEffectSeconds + 0.1);
        EXPECT_EQ(gm->lastCoinPicture(), nullptr) << "the picture outlived its clip";
    }
}

// A value without a coin rate still makes a picture; only the payment is left out.
TEST_F(RewardsTest, OtherPointValuesPayNothingAndAreLogged) {
    startMission({.level = 1});
    gm->ShowCoinsEffect(5);
    EXPECT_EQ(gm->coins(), 0);
    EXPECT_NE(gm->lastCoinPicture(), nullptr);
    EXPECT_EQ(logsWith("no coin value").size(), 1u);
}

TEST_F(RewardsTest, HeadShotPictureFollowsTheCoinsAfterPointNineSeconds) {
    startMission({.level = 2, .spawnInitially = true});
    step(3);
    kill(*liveEnemies().at(0));
    // The head shot is counted at once, but its picture waits while the coin picture is up: still
    // absent after 0.85 s, present after 0.95 s.
    gm->ShowHeadShotEffect();  // as the kit's hit zone reports it, right after the coins
    EXPECT_EQ(gm->headShots(), 1);
    EXPECT_EQ(gm->lastHeadShotPicture(), nullptr);
    run(0.85);
    EXPECT_EQ(gm->lastHeadShotPicture(), nullptr);
    run(0.1);
    SceneObject* pic = gm->lastHeadShotPicture();
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->getComponent<ui::Image>()->sprite.name, "headshot");
    EXPECT_TRUE(pic->getComponent<Animation>()->isPlaying("Effect"));
    EXPECT_EQ(gm->coins(), 9);
    // Without a live coin picture the head shot shows at once.
    Ref<SceneObject> first(pic);
    // Two seconds outlast the 1.2 s clip, so the object is gone and the raw pointer must not be
    // used again. The Ref turns false instead of dangling.
    run(2.0);
    EXPECT_FALSE(first) << "the head-shot picture outlived its clip";
    gm->ShowHeadShotEffect();
    ASSERT_NE(gm->lastHeadShotPicture(), nullptr);
    EXPECT_EQ(gm->headShots(), 2);
}

TEST_F(RewardsTest, ScoreBoardOfAWonMission) {
    startMission({.level = 5, .spawnInitially = true});
    engine.prefs().setInt(ids::kTotalReward, 100);
    winMission();
    gm->ShowHeadShotEffect();
    gm->ShowHeadShotEffect();
    run(3.2);
    ASSERT_TRUE(gm->resultShown());
    EXPECT_EQ(overTexts[0]->text, std::to_string(engine.prefs().getInt(ids::kMinutesAndSeconds)) + " Sec");
    EXPECT_EQ(overTexts[1]->text, "2");
    EXPECT_EQ(overTexts[2]->text, "54");
    EXPECT_EQ(overTexts[3]->text, "6");
    EXPECT_EQ(engine.prefs().getInt(ids::kTotalReward), 154);
    EXPECT_EQ(logsWith("TotalReward 154").size(), 1u);
}

// The open offer sets the time scale to 0, so a countdown in game time would never end. It has to
// close between 4.70 and 4.80 real seconds.
TEST_F(RewardsTest, OfferClosesAfterItsRealTimeCountdownWithoutHealing) {
    startMission({.level = 1});
    player->hitPoints = 10.f;
    gm->ShowRewardedDialog();
    EXPECT_TRUE(gm->rewardedDialog->activeSelf());
    EXPECT_EQ(engine.time().timeScale, 0.f);
    run(4.70);
    EXPECT_TRUE(gm->offerOpen());
    run(0.1);
    EXPECT_FALSE(gm->offerOpen());
    EXPECT_FALSE(gm->rewardedDialog->activeSelf());
    EXPECT_EQ(engine.time().timeScale, 1.f);
    EXPECT_EQ(player->hitPoints, 10.f);
}

TEST_F(RewardsTest, OnlyAFinishedVideoHeals) {
    startMission({.level = 1});
    player->hitPoints = 10.f;
    gm->ShowRewardedDialog();
    gm->GiveReward();
    step();
    // adCalls empties the call log as it counts, so a second query would not see the same calls.
    EXPECT_GE(adCalls("VideoAdNetwork.isInitialized"), 1) << "the rewarded video was not asked for";
    // Results 0 and 1 leave the offer open and the hit points alone; only 2 closes it and heals.
    gm->GiveRewardToUser(0);
    gm->GiveRewardToUser(1);
    EXPECT_TRUE(gm->offerOpen());
    EXPECT_EQ(player->hitPoints, 10.f);
    gm->GiveRewardToUser(2);
    EXPECT_FALSE(gm->offerOpen());
    EXPECT_EQ(engine.time().timeScale, 1.f);
    EXPECT_EQ(player->hitPoints, 90.f);
}

TEST_F(RewardsTest, KitOffersOnceAfterAHitLeavesFewerThanFifteenHitPoints) {
    startMission({.level = 1});
    // A hard soldier's 12 at 16 hit points: the offer is up at 4, before the shot that would kill.
    player->hitPoints = 16.f;
    player->ApplyDamage(12.f, nullptr, false);
    EXPECT_EQ(player->hitPoints, 4.f);
    EXPECT_TRUE(gm->offerOpen());
    EXPECT_TRUE(gm->rewardedDialog->activeSelf());
    EXPECT_EQ(engine.time().timeScale, 0.f) << "the fight stands still behind it";
    gm->GiveRewardToUser(2);
    EXPECT_EQ(player->hitPoints, 84.f);
    player->hitPoints = 14.f;
    player->ApplyDamage(1.f, nullptr, false);
    EXPECT_FALSE(gm->offerOpen());
}

class TimerTest : public MissionFixture {};

TEST_F(TimerTest, LabelsWithoutLeadingZeros) {
    startMission({.level = 1});
    step();
    EXPECT_EQ(timerText->text, "0: 0") << "the first counting frame shows the value not yet computed";
    step();
    EXPECT_EQ(timerText->text, "1: 40");
    // The label shows what the previous frame computed: 25 s and one frame later.
    run(25.0 + 1.0 / 30.0);
    EXPECT_EQ(timerText->text, "1: 15");
    EXPECT_EQ(engine.prefs().getInt(ids::kMinutesAndSeconds), 25);
    run(10.0);
    EXPECT_EQ(timerText->text, "1: 5");
    run(56.0);
    EXPECT_EQ(timerText->text, "0: 9");
}

TEST_F(TimerTest, LevelTwentyStartsAtNineTwenty) {
    startMission({.level = 20});
    step(2);
    EXPECT_EQ(timerText->text, "9: 20");
}

TEST_F(TimerTest, RunsOutOnceAfterTheLevelsTime) {
    startMission({.level = 1});
    run(99.9);
    EXPECT_FALSE(gm->gameTimer()->failureStarted());
    run(0.2);
    EXPECT_TRUE(gm->gameTimer()->failureStarted());
    EXPECT_EQ(timerText->text, "0: 1");
    EXPECT_EQ(engine.prefs().getInt(ids::kMinutesAndSeconds), 99);
    EXPECT_EQ(engine.routineCount(), 1u) << "the failure routine runs, and only once";
    run(1.0);
    EXPECT_EQ(timerText->text, "0: 1");
    EXPECT_EQ(engine.routineCount(), 1u);
    run(2.1);
    EXPECT_TRUE(gm->resultShown());
}

// 50 s and 49.9 s of play make 99.9 s, just short of the limit; the 30 s in the pause dialog must
// add nothing.
TEST_F(TimerTest, PausedTimeDoesNotCount) {
    startMission({.level = 1});
    run(50.0);
    gm->Pause_buttonclick();
    run(30.0);
    gm->Resume_buttonclick();
    run(49.9);
    EXPECT_FALSE(gm->gameTimer()->failureStarted());
    run(0.2);
    EXPECT_TRUE(gm->gameTimer()->failureStarted());
}

TEST_F(TimerTest, OwnPauseMovesTheEnd) {
    startMission({.level = 1});
    GameTimer& t = *gm->gameTimer();
    // Frames already run since loading are subtracted, so the timer's own pause begins at 10 s of
    // level time.
    run(10.0 - engine.time().timeSinceLevelLoad);
    t.Pause_time();
    EXPECT_FALSE(t.TimerCompleted());
    run(4.0);
    t.Resume_time();
    EXPECT_NEAR(t.pausedSeconds(), 4.f, 0.02f);
    // Level time is now about 104 s, past the usual 100 s, yet the 4 s pause has pushed the end
    // back.
    run(90.0);
    EXPECT_FALSE(t.TimerCompleted());
    run(4.1);
    EXPECT_TRUE(t.TimerCompleted());
    t.ResetTimer();
    EXPECT_FALSE(t.TimerCompleted());
    EXPECT_EQ(t.pausedSeconds(), 0.f);
}

}  // namespace
}  // namespace sp::test
