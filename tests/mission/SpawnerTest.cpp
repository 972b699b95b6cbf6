#include <algorithm>
#include <set>

#include "MissionFixture.h"
#include "ids/GameIds.h"

namespace sp::test {
namespace {

TEST(LevelTables, AgreeForEveryLevel) {
    for (int level = 1; level <= Constants::kLevelCount; ++level) {
        const auto i = static_cast<size_t>(level - 1);
        const int boss = Constants::robotLevel(level) ? 1 : 0;
        EXPECT_EQ(Constants::kEnemyPerLevel[i], Constants::kEnemiesPerWave[i] * Constants::kWavesPerLevel[i] + boss)
            << "level " << level;
    }
    EXPECT_EQ(Constants::kTimerPerLevel[0], 100);
    EXPECT_EQ(Constants::kTimerPerLevel[10], 400);
    EXPECT_EQ(Constants::kTimerPerLevel[15], 400);
    EXPECT_EQ(Constants::kTimerPerLevel[14], 560);
    EXPECT_EQ(Constants::kTimerPerLevel[19], 560);
    EXPECT_EQ(ids::key("levels", 21), "levels21");
}

class SpawnerTest : public MissionFixture {};

TEST_F(SpawnerTest, OutOfRangeLevelPlaysAsLevelOneWithOneLogLine) {
    for (int stored : {0, 21, -3}) {
        startMission({.level = 1});
        engine.prefs().setInt(ids::kCurrentLevel, stored);
        takeLogLines();
        ASSERT_TRUE(engine.loadSceneNow(4));
        step(2);
        EXPECT_EQ(logsWith("\"currentLevel\"").size(), 1u) << stored;
        EXPECT_EQ(gm->currentLevel, 0);
        EXPECT_EQ(spawner->TotalEnemies(), 2);
        EXPECT_EQ(gm->gameTimer()->start_time, 100.f);
    }
}

TEST_F(SpawnerTest, LevelOneCreatesOneEnemyPerFrameOnDistinctPoints) {
    startMission({.level = 1, .spawnInitially = true});
    // The first frame already made one; the next makes the second, then creation stops.
    EXPECT_EQ(liveEnemies().size(), 1u);
    step();
    auto enemies = liveEnemies();
    ASSERT_EQ(enemies.size(), 2u);
    // Thirty more frames would reveal a spawner that keeps creating after the wave is full.
    step(30);
    EXPECT_EQ(liveEnemies().size(), 2u);
    std::set<std::pair<float, float>> spots;
    for (KitEnemyHealth* h : enemies) {
        spots.insert({h->transform().position().x, h->transform().position().z});
        // Enemies of one wave share the spawner's current number, which lies between 1 and 499.
        EXPECT_EQ(h->enemyID, spawner->spawnNumber());
        EXPECT_EQ(h->_enemy_Instance.get(), spawner);
    }
    EXPECT_EQ(spots.size(), 2u);
    EXPECT_GE(spawner->spawnNumber(), 1);
    EXPECT_LT(spawner->spawnNumber(), 500);
}

TEST_F(SpawnerTest, KillReportsWithAnotherNumberAreIgnored) {
    startMission({.level = 2, .spawnInitially = true});
    step(3);
    // These calls go straight to the spawner without hurting an enemy, so only its counters can
    // change. A wrong number must leave both as they were.
    spawner->killEnemy(spawner->spawnNumber() + 1);
    spawner->killEnemy(0);
    EXPECT_EQ(spawner->TotalDied(), 0);
    EXPECT_EQ(spawner->liveEnemies(), 3);
    spawner->killEnemy(spawner->spawnNumber());
    EXPECT_EQ(spawner->TotalDied(), 1);
    EXPECT_EQ(spawner->liveEnemies(), 2);
}

// Level 6 has three waves of two. Each waits 2 s, then 4 s for its banner, so nothing may exist at
// 5.8 s and two enemies must stand soon after 6 s. The log line gives waves done and waves in
// total, such as "1  3".
TEST_F(SpawnerTest, WavesWaitForTheBannerAndLogTheirCounts) {
    startMission({.level = 6});
    // Scene leaves Spawn false: nothing until the first banner has gone (2 s + 4 s).
    run(2.1);
    EXPECT_EQ(bannerText->text, "WAVE1");
    run(3.7);
    EXPECT_TRUE(liveEnemies().empty());
    ASSERT_TRUE(waitForEnemies(2, 0.5));
    EXPECT_FLOAT_EQ(banner->anchoredPosition.x, -900.f);
    takeLogLines();
    killAll();
    step();
    EXPECT_EQ(logsWith("1  3").size(), 1u);
    EXPECT_FALSE(spawner->Spawn);
    run(2.1);
    EXPECT_EQ(bannerText->text, "WAVE2");
    run(3.8);
    EXPECT_TRUE(liveEnemies().empty()) << "the second wave came before its banner had gone";
    ASSERT_TRUE(waitForEnemies(2, 0.5));
    killAll();
    step();
    EXPECT_EQ(logsWith("2  3").size(), 1u);
    // Two waves are already done, so this plays only the third.
    winMission();
    EXPECT_EQ(logsWith("3  3").size(), 1u);
    EXPECT_EQ(spawner->wavesDone(), 3);
    EXPECT_EQ(spawner->TotalDied(), 6);
}

TEST_F(SpawnerTest, TheWaitingAndTheFinishedBannerAreOffScreenAtAnyWidth) {
    for (const glm::ivec2 screen : {glm::ivec2(1280, 720), glm::ivec2(2400, 1080), glm::ivec2(3440, 1080)}) {
        engine.app().screenWidth = screen.x;
        engine.app().screenHeight = screen.y;
        // The screen size is set before the map is built, so the banner's start and end are laid
        // out for that width.
        startMission({.level = 6});
        SCOPED_TRACE(screen.x);
        const float width = static_cast<float>(screen.x);
        EXPECT_LE(banner->screenRect().right(), 0.f) << "waiting";
        // The slide ends where it started, mirrored: its last frames are past the right edge.
        float furthest = -1e9f;
        // Seven seconds at 60 frames each is the upper bound; the loop normally stops when the
        // first enemy appears, after about six.
        for (int i = 0; i < 7 * 60 && liveEnemies().empty(); ++i) {
            furthest = std::max(furthest, banner->screenRect().x);
            step();
        }
        // One percent is allowed because the last sampled frame may fall just before the slide's
        // end.
        EXPECT_GE(furthest, width * 0.99f) << "finished";
        ASSERT_FALSE(liveEnemies().empty());
        EXPECT_LE(banner->screenRect().right(), 0.f) << "back for the next wave";
    }
}

// Level 2 fills a wave to three live enemies. The first dies while it is alone, so four are
// created in all and the death still counts.
TEST_F(SpawnerTest, EnemyKilledWhileItsWaveIsCreatedIsReplaced) {
    startMission({.level = 2, .spawnInitially = true});
    kill(*liveEnemies().at(0));
    step(5);
    EXPECT_EQ(liveEnemies().size(), 3u);
    EXPECT_EQ(spawner->TotalDied(), 1);
    EXPECT_FALSE(spawner->creatingWave());
}

// Five enemies share three points, so points repeat within the wave. The mission must still be
// winnable.
TEST_F(SpawnerTest, TooFewSpawnPointsAreSharedWithOneLogLine) {
    startMission({.level = 4, .spawnPoints = 3, .spawnInitially = true});
    step(10);
    EXPECT_EQ(liveEnemies().size(), 5u);
    EXPECT_EQ(logsWith("spawn points for a wave").size(), 1u);
    winMission();
    EXPECT_TRUE(Constants::isgameover);
}

TEST_F(SpawnerTest, NoSpawnPointsUsesTheSpawnerItself) {
    startMission({.level = 1, .spawnPoints = 0, .spawnInitially = true});
    step(3);
    EXPECT_EQ(liveEnemies().size(), 2u);
    EXPECT_EQ(logsWith("no spawn points").size(), 1u);
}

TEST_F(SpawnerTest, AboutSevenInSixteenEnemiesGetThePatrolRoute) {
    // Killing each enemy as it appears keeps the wave filling, one new enemy per frame.
    startMission({.level = 5, .spawnInitially = true});
    // With the controller running, the win would end the spawning long before there are enough
    // samples.
    gm->setEnabled(false);  // no win to stop the stream
    int withRoute = 0, total = 0;
    for (int i = 0; i < 800; ++i) {
        for (KitEnemyHealth* h : liveEnemies()) {
            withRoute += h->object().getComponent<KitEnemyAI>()->route() == route;
            ++total;
            kill(*h);
        }
        step();
    }
    ASSERT_GT(total, 700);
    const double share = static_cast<double>(withRoute) / total;
    // About 800 draws at 0.4375 scatter by roughly 0.018, so a margin of 0.06 leaves room for
    // chance but still catches a changed ratio.
    EXPECT_NEAR(share, 7.0 / 16.0, 0.06);
}

TEST_F(SpawnerTest, PatrolDrawsAreTheSameForTheSameSeed) {
    auto routes = [this] {
        // The seed is set before the map loads because the first enemy already draws during
        // startMission.
        engine.random().setSeed(77);
        startMission({.level = 4, .spawnInitially = true});
        step(6);
        std::vector<bool> got;
        for (KitEnemyHealth* h : liveEnemies()) got.push_back(h->object().getComponent<KitEnemyAI>()->route() != nullptr);
        return got;
    };
    const auto first = routes();
    EXPECT_EQ(first.size(), 5u);
    EXPECT_EQ(routes(), first);
}

// The level counts nine enemies but only eight can die, so the mission stays undecided. The ten
// extra frames show that the message is not repeated.
TEST_F(SpawnerTest, BossLevelWithoutBossTemplateSpawnsNothingAndLogsOnce) {
    startMission({.level = 9, .spawnInitially = true});
    takeLogLines();
    winMission();
    step(10);
    EXPECT_EQ(logsWith("BossEnemy template is empty").size(), 1u);
    EXPECT_EQ(spawner->TotalDied(), 8);
    EXPECT_FALSE(Constants::isgameover);
    EXPECT_EQ(spawner->lastEnemy(), nullptr);
}

TEST_F(SpawnerTest, BossComesAfterTheLastWaveAtAFarPointAndShakesTheCamera) {
    startMission({.level = 9, .bossTemplate = true, .spawnInitially = true});
    winMission();
    step();
    auto bosses = engine.findObjectsOfType<BossStandIn>();
    ASSERT_EQ(bosses.size(), 1u);
    EXPECT_EQ(bosses[0]->spawnNumber, spawner->spawnNumber());
    EXPECT_EQ(bosses[0]->spawner, spawner);
    EXPECT_GE(glm::distance(bosses[0]->transform().position(), player->transform().position()), 25.f);
    EXPECT_GT(shake->stress(), 0.55f);
    EXPECT_FALSE(Constants::isgameover);
    // A soldier who replaced one killed while his wave filled brings the count to the target, but
    // the level is not won while the boss stands.
    spawner->killEnemy(spawner->spawnNumber());
    run(1.0);
    EXPECT_EQ(killText->text, "9 / 9");
    EXPECT_FALSE(Constants::isgameover);
    bosses[0]->fall();
    step();
    EXPECT_TRUE(Constants::isgameover);
    EXPECT_EQ(killText->text, "10 / 9") << "the kills as counted";
}

// The flag overrides what level selection would write, but the level's total still includes the
// boss. The count therefore stops at 8 / 9 even though a boss template exists.
TEST_F(SpawnerTest, RobotFlagZeroMeansNoBossAndNoWin) {
    startMission({.level = 9, .robotFlag = 0, .bossTemplate = true, .spawnInitially = true});
    winMission();
    step(10);
    EXPECT_TRUE(engine.findObjectsOfType<BossStandIn>().empty());
    EXPECT_EQ(killText->text, "8 / 9");
    EXPECT_FALSE(Constants::isgameover);
}

}  // namespace
}  // namespace sp::test
