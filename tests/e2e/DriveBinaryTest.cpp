// The real game binary under the drive protocol: it answers, survives bad input and keeps the store.
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "support/DriveProcess.h"

namespace sp::test {
namespace {

// Each test starts the game as a child process on a store in its own temporary folder, sends
// protocol lines and compares the answers. What must outlive the process is checked from outside,
// either with a query on the store file or by a second process started on it. Those checks come
// after the first process has ended, so they see what reached the disk and not what it held in
// memory.
bool isError(const std::string& a) { return a.rfind("{\"ok\":false,\"error\":", 0) == 0; }

TEST(DriveBinary, AnswersEveryLineAndSurvivesGarbage) {
    TempDir dir;
    DriveProcess game({"--prefs", dir.file("prefs.sqlite")});
    EXPECT_EQ(game.send("scene"), "{\"ok\":true,\"index\":0,\"name\":\"Splash\"}");
    const std::vector<std::string> garbage = {"",
                                              "step -1",
                                              "load 77",
                                              "\x01\x02\x03",
                                              std::string(5000, 'x'),
                                              "pref set a b",
                                              "touch up x 1 2",
                                              "{\"json\":true}",
                                              "wait 99999",
                                              "key down \xff\xfe",
                                              std::string(3000000, 'y')};
    for (auto& g : garbage) {
        const std::string answer = game.send(g);
        EXPECT_TRUE(isError(answer)) << "for a line of " << g.size() << " bytes: " << answer;
    }
    EXPECT_EQ(game.send("step 2"), "{\"ok\":true,\"frame\":2,\"scene\":0}");
    EXPECT_EQ(game.send("pref set TotalReward 120"), "{\"ok\":true,\"value\":120}");
    EXPECT_EQ(game.send("quit"), "{\"ok\":true}");
    EXPECT_EQ(game.waitExit(), 0);
    EXPECT_EQ(sqlite(dir.file("prefs.sqlite"), "select value from prefs where key='TotalReward'"), "120");
}

TEST(DriveBinary, EndOfInputQuitsCleanlyAndCommits) {
    TempDir dir;
    {
        DriveProcess game({"--prefs", dir.file("prefs.sqlite")});
        // No step or quit follows, so the value must be committed by the ending itself.
        game.send("pref set levels2 1");
        EXPECT_EQ(game.finish(), 0);
    }
    DriveProcess again({"--prefs", dir.file("prefs.sqlite")});
    EXPECT_EQ(again.send("pref get levels2"), "{\"ok\":true,\"value\":1}");
}

TEST(DriveBinary, MissingFolderIsCreated) {
    TempDir dir;
    const std::string nested = dir.path() + "/a/b/prefs.sqlite";
    {
        DriveProcess game({"--prefs", nested});
        EXPECT_EQ(game.send("pref set Car1 1"), "{\"ok\":true,\"value\":1}");
        EXPECT_EQ(game.finish(), 0);
    }
    EXPECT_EQ(sqlite(nested, "select value from prefs where key='Car1'"), "1");
}

TEST(DriveBinary, KilledMidPlayKeepsEveryCommittedValue) {
    TempDir dir;
    const std::string db = dir.file("prefs.sqlite");
    std::mt19937 rng(5);
    int acknowledged = 0;
    {
        DriveProcess game({"--prefs", db});
        // The fixed seed gives the same count on every run, somewhere from 20 to 79.
        const int killAt = 20 + static_cast<int>(rng() % 60);
        for (int i = 1; i <= killAt; ++i) {
            game.send("pref set Counter " + std::to_string(i));
            // The frame's end commits; its answer means the value is on disk.
            if (game.send("step 1").rfind("{\"ok\":true", 0) == 0) acknowledged = i;
        }
        game.send("pref set Counter 999999");  // written, never committed
        game.killHard();
    }
    ASSERT_GT(acknowledged, 0);
    EXPECT_EQ(sqlite(db, "pragma integrity_check"), "ok");
    const int stored = std::stoi(sqlite(db, "select value from prefs where key='Counter'"));
    // The store may be ahead of the last answer but never behind it. The next check is still
    // needed, because 999999 would pass this one too.
    EXPECT_GE(stored, acknowledged);
    EXPECT_NE(stored, 999999);
}

TEST(DriveBinary, BadCommandLineExitsWithUsage) {
    DriveProcess game({"--dt", "0"});
    // A zero time step is refused with exit status 2, and the message names the option.
    EXPECT_EQ(game.finish(), 2);
    EXPECT_NE(game.stderrText().find("--dt"), std::string::npos);
}

}  // namespace
}  // namespace sp::test
