#include <algorithm>

#include "MissionFixture.h"
#include "ids/GameIds.h"

namespace sp::test {
namespace {

class ControllerTest : public MissionFixture {};

TEST_F(ControllerTest, LevelOneWonShowsTheDialogThreeSecondsLater) {
    startMission({.level = 1, .spawnInitially = true});
    winMission();
    step();
    EXPECT_EQ(killText->text, "2 / 2");
    EXPECT_TRUE(Constants::isgameover);
    run(2.9);
    EXPECT_FALSE(gm->game_over_dialog->activeSelf());
    run(0.2);
    EXPECT_TRUE(gm->game_over_dialog->activeSelf());
    EXPECT_EQ(engine.prefs().getInt("levels2"), 1);
    EXPECT_EQ(engine.prefs().getInt(ids::kTotalReward), 18);
    EXPECT_EQ(overTexts[2]->text, "18");
    EXPECT_EQ(overTexts[3]->text, "2");
    EXPECT_EQ(engine.time().timeScale, 1.f);
    EXPECT_TRUE(lastLevelHidden->activeSelf());
    EXPECT_GE(adCalls("VideoAdNetwork.isReady"), 1) << "no video ad was asked for";
    run(5.0);
    EXPECT_EQ(engine.prefs().getInt(ids::kTotalReward), 18) << "coins banked twice";
}

TEST_F(ControllerTest, LevelTwentyWonWritesLevels21AndHidesNext) {
    startMission({.level = 20, .bossTemplate = true, .spawnInitially = true});
    winMission();
    step();
    auto bosses = engine.findObjectsOfType<BossStandIn>();
    ASSERT_EQ(bosses.size(), 1u);
    bosses[0]->fall();
    run(3.2);
    EXPECT_EQ(engine.prefs().getInt("levels21"), 1);
    EXPECT_FALSE(lastLevelHidden->activeSelf());
    EXPECT_TRUE(failHidden->activeSelf());
}

TEST_F(ControllerTest, TimeOutFailsOnceEvenWithDeathAndALateWinningKill) {
    startMission({.level = 1, .spawnInitially = true});
    step(2);
    kill(*liveEnemies().at(0), 2);  // 6 coins
    run(100.0);
    ASSERT_TRUE(gm->gameTimer()->failureStarted());
    EXPECT_FALSE(gm->game_over_dialog->activeSelf());
    // Inside the 3 s: the player dies too, and the last enemy falls.
    gm->startRoutine(std::string("Failed_Dialog"));
    kill(*liveEnemies().at(0), 2);
    run(3.5);
    EXPECT_TRUE(gm->game_over_dialog->activeSelf());
    EXPECT_EQ(gm->game_over_dialog_image->getComponent<ui::Image>()->sprite.name, "levelFailed");
    EXPECT_FALSE(failHidden->activeSelf());
    EXPECT_EQ(engine.time().timeScale, 0.f);
    EXPECT_TRUE(Constants::isgameover);
    EXPECT_EQ(engine.prefs().getInt(ids::kTotalReward), 12);
    EXPECT_EQ(engine.prefs().getInt("levels2"), 0) << "the failure came first and stands";
    EXPECT_GE(adCalls("VideoAdNetwork.isReady"), 1);
    // Time stands still; a late resume of time must not bank again.
    engine.time().timeScale = 1.f;
    run(5.0);
    EXPECT_EQ(engine.prefs().getInt(ids::kTotalReward), 12);
}

TEST_F(ControllerTest, DeathAfterTheWinningKillDoesNotTurnTheWinIntoALoss) {
    startMission({.level = 1, .spawnInitially = true});
    winMission();
    step();
    run(1.0);
    gm->startRoutine(std::string("Failed_Dialog"));
    run(4.0);
    EXPECT_EQ(engine.prefs().getInt(ids::kTotalReward), 18);
    EXPECT_EQ(engine.prefs().getInt("levels2"), 1);
    EXPECT_EQ(engine.time().timeScale, 1.f);
    EXPECT_EQ(gm->game_over_dialog_image->getComponent<ui::Image>()->sprite.name, "win");
}

TEST_F(ControllerTest, PauseFreezesSpawnerTimerAndDelayedCallsAndResumeContinues) {
    startMission({.level = 2});
    run(1.0);
    pauseButton->onClick.invoke("test");
    EXPECT_TRUE(Constants::Isgamepaused);
    EXPECT_TRUE(gm->game_pause_dialog->activeSelf());
    EXPECT_EQ(engine.time().timeScale, 0.f);
    {
        const auto calls = ads->calls().take();
        // Either call counts as asking: which one appears depends on whether an interstitial
        // already exists.
        EXPECT_TRUE(std::find(calls.begin(), calls.end(), "DisplayAdNetwork.Interstitial.isLoaded") != calls.end() ||
                    std::find(calls.begin(), calls.end(), "DisplayAdNetwork.createInterstitial") != calls.end())
            << "no interstitial was asked for";
    }
    const float elapsed = gm->gameTimer()->elapsed();
    const std::string label = timerText->text;
    // Thirty seconds of frames at scale 0 must add no enemies and leave the timer and its label as
    // they were.
    run(30.0);
    EXPECT_TRUE(liveEnemies().empty()) << "the wave came during the pause";
    EXPECT_EQ(gm->gameTimer()->elapsed(), elapsed);
    EXPECT_EQ(timerText->text, label);
    resume->onClick.invoke("test");
    EXPECT_FALSE(Constants::Isgamepaused);
    EXPECT_FALSE(gm->game_pause_dialog->activeSelf());
    EXPECT_EQ(engine.time().timeScale, 1.f);
    // The first wave still needs 5 s of play from here (2 s wait + 4 s banner - 1 s played).
    run(4.8);
    EXPECT_TRUE(liveEnemies().empty());
    ASSERT_TRUE(waitForEnemies(3, 0.5));
    // One second before the pause and about five after it; the thirty paused seconds do not count.
    EXPECT_NEAR(gm->gameTimer()->elapsed(), 6.0f, 0.1f);
}

TEST_F(ControllerTest, PauseDelaysTheWinDialog) {
    startMission({.level = 1, .spawnInitially = true});
    winMission();
    step();
    run(1.0);
    gm->Pause_buttonclick();
    run(10.0);
    EXPECT_FALSE(gm->game_over_dialog->activeSelf());
    gm->Resume_buttonclick();
    // 1.0 s before the pause and 2.1 s after it make 3.1 s of game time, just past the delay.
    run(2.1);
    EXPECT_TRUE(gm->game_over_dialog->activeSelf());
}

TEST_F(ControllerTest, ButtonsLoadTheirScenes) {
    struct Case {
        const char* name;
        int scene;
    };
    const Case cases[] = {{"Next_button", 3}, {"Mainmenu_pause", 2}, {"Restart_gamepause", 4}};
    for (const Case& c : cases) {
        startMission({.level = 1});
        gm->Pause_buttonclick();
        ads->calls().take();
        ui::Button* b = c.scene == 3   ? lastLevelHidden->getComponent<ui::Button>()
                        : c.scene == 2 ? mainMenuPause
                                       : restartPause;
        ASSERT_NE(b, nullptr) << c.name;
        EXPECT_EQ(b->object().name(), c.name);
        b->onClick.invoke("test");
        EXPECT_TRUE(engine.loadPending()) << c.name;
        step(2);
        EXPECT_EQ(engine.activeSceneIndex(), c.scene) << c.name;
        // Next leaves the time scale to level selection; the others run on at 1.
        if (c.scene != 3) {
            EXPECT_EQ(engine.time().timeScale, 1.f) << c.name;
        }
        if (c.scene == 4) {
            EXPECT_FALSE(Constants::Isgamepaused);
        }
    }
}

TEST_F(ControllerTest, MainMenuAsksForAnAutoInterstitial) {
    startMission({.level = 1});
    mainMenuPause->onClick.invoke("test");
    EXPECT_EQ(adCalls("AutoInterstitialNetwork.showAd"), 1);
    step();
    EXPECT_EQ(engine.activeSceneName(), "GunSelection");
}

TEST_F(ControllerTest, RestartFromTheFailureDialogRunsAgain) {
    startMission({.level = 1});
    gm->startRoutine(std::string("Failed_Dialog"));
    // The failure dialog stops time, so the restart has to set the scale back to 1 or the new
    // mission would stand still.
    run(3.2);
    ASSERT_EQ(engine.time().timeScale, 0.f);
    restartOver->onClick.invoke("test");
    step(2);
    EXPECT_EQ(engine.time().timeScale, 1.f);
    EXPECT_FALSE(Constants::isgameover);
    run(1.0);
    // The scene was loaded again, so the current manager is asked for through Instance(). Its
    // timer passing 0.5 s shows that the new mission is really running.
    EXPECT_GT(GameManager::Instance()->gameTimer()->elapsed(), 0.5f);
}

}  // namespace
}  // namespace sp::test
