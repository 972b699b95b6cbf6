// The real binary and its progress file: one copy writes it, a file that is not a store is left
// alone, and a stop signal saves before the game ends.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/DriveProcess.h"

namespace sp::test {
namespace {

namespace fs = std::filesystem;

std::string readAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

bool anyNamed(const std::string& folder, const std::string& prefix) {
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().starts_with(prefix)) return true;
    return false;
}

// Two copies on one store: the second is refused, so the first one's coins are never overwritten
// by a stale balance. A copy that was killed leaves no lock behind.
TEST(ProgressStore, OneCopyOfTheGameWritesAStore) {
    TempDir dir;
    const std::string store = dir.file("prefs.sqlite");
    DriveProcess first({"--prefs", store});
    EXPECT_EQ(first.send("pref set TotalReward 1000"), "{\"ok\":true,\"value\":1000}");
    first.send("step 1");

    DriveProcess second({"--prefs", store});
    const std::optional<int> code = second.exitWithin(20000);
    ASSERT_TRUE(code.has_value()) << "the second copy must not start";
    EXPECT_NE(*code, 0);
    EXPECT_NE(second.stderrText().find("already open in another window"), std::string::npos) << second.stderrText();
    EXPECT_EQ(sqlite(store, "select value from prefs where key='TotalReward'"), "1000");

    // The first copy buys a 50-coin gun, as the shop does.
    first.send("pref set TotalReward 950");
    first.send("pref set Car1 1");
    first.send("step 1");
    EXPECT_EQ(first.send("quit"), "{\"ok\":true}");
    EXPECT_EQ(first.waitExit(), 0);
    EXPECT_EQ(sqlite(store, "select value from prefs where key='TotalReward'"), "950");

    DriveProcess killed({"--prefs", store});
    EXPECT_EQ(killed.send("pref set levels3 1"), "{\"ok\":true,\"value\":1}");
    killed.send("step 1");
    killed.killHard();
    DriveProcess next({"--prefs", store});
    EXPECT_EQ(next.send("pref get levels3"), "{\"ok\":true,\"value\":1}") << next.stderrText();
    EXPECT_EQ(next.send("pref get TotalReward"), "{\"ok\":true,\"value\":950}");
    EXPECT_EQ(next.finish(), 0);
}

// A path the player names that holds something else is refused and left exactly as it was.
TEST(ProgressStore, PrefsOnAFileThatIsNotAStoreIsRefused) {
    TempDir dir;
    const std::string text = dir.file("notes.txt"), other = dir.file("other.db");
    std::ofstream(text) << "this is not a database, just some words that were here before";
    sqlite(other, "create table scores(name text, points int); insert into scores values('ann', 3)");
    for (const std::string& file : {text, other}) {
        SCOPED_TRACE(file);
        const std::string before = readAll(file);
        DriveProcess game({"--prefs", file});
        const std::optional<int> code = game.exitWithin(20000);
        ASSERT_TRUE(code.has_value());
        EXPECT_NE(*code, 0);
        EXPECT_NE(game.stderrText().find("is not a preference store"), std::string::npos) << game.stderrText();
        EXPECT_EQ(readAll(file), before);
        EXPECT_FALSE(anyNamed(dir.path(), fs::path(file).filename().string() + ".corrupt-"));
        EXPECT_FALSE(fs::exists(file + ".lock")) << "nothing is left beside a file that is not ours";
    }
}

// At the game's own path, which only the game writes, an unreadable file is moved aside as before.
TEST(ProgressStore, UnreadableStoreAtTheDefaultPathIsMovedAside) {
    TempDir dir;
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const std::string saved = oldXdg ? oldXdg : "";
    ::setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    const std::string folder = dir.path() + "/Strikepoint/strikepoint";
    fs::create_directories(folder);
    std::ofstream(folder + "/prefs.sqlite") << "garbage that is no store";
    DriveProcess game({});
    if (oldXdg)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(game.send("pref set Car2 1"), "{\"ok\":true,\"value\":1}");
    EXPECT_EQ(game.send("quit"), "{\"ok\":true}");
    EXPECT_EQ(game.waitExit(), 0);
    EXPECT_TRUE(anyNamed(folder, "prefs.sqlite.corrupt-"));
    EXPECT_EQ(sqlite(folder + "/prefs.sqlite", "select value from prefs where key='Car2'"), "1");
}

// Ctrl+C or a service manager's stop while the game waits for the next command: it saves and ends
// at once, without another line.
TEST(ProgressStore, StopSignalWhileWaitingForACommandSavesAndEnds) {
    for (const int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        TempDir dir;
        const std::string store = dir.file("prefs.sqlite");
        DriveProcess game({"--prefs", store});
        EXPECT_EQ(game.send("pref set TotalReward 321"), "{\"ok\":true,\"value\":321}");
        game.sendSignal(sig);
        const std::optional<int> code = game.exitWithin(5000);
        ASSERT_TRUE(code.has_value()) << "still waiting for input after the signal";
        EXPECT_EQ(*code, 0);
        EXPECT_EQ(sqlite(store, "select value from prefs where key='TotalReward'"), "321");
    }
    // And in the middle of a long wait (some 900,000 frames): the frame that is running is the last.
    TempDir dir;
    const std::string store = dir.file("prefs.sqlite");
    DriveProcess game({"--prefs", store, "--dt", "0.004"});
    EXPECT_EQ(game.send("pref set Car2 1"), "{\"ok\":true,\"value\":1}");
    const std::string wait = "wait 3600\n";
    ASSERT_EQ(::write(game.inputFd(), wait.data(), wait.size()), static_cast<ssize_t>(wait.size()));
    ::usleep(300000);
    game.sendSignal(SIGTERM);
    const std::optional<int> code = game.exitWithin(5000);
    ASSERT_TRUE(code.has_value()) << "the wait ran on after the signal";
    EXPECT_EQ(*code, 0);
    EXPECT_EQ(sqlite(store, "select value from prefs where key='Car2'"), "1");
}

// The store file deleted under a running game: the next save writes everything to a new one.
TEST(ProgressStore, DeletedStoreIsWrittenAgainByTheNextSave) {
    TempDir dir;
    const std::string store = dir.file("prefs.sqlite");
    DriveProcess game({"--prefs", store});
    game.send("pref set TotalReward 400");
    game.send("pref set levels2 1");
    game.send("step 1");
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(store + suffix);
    game.send("pref set Car3 1");
    game.send("step 1");
    EXPECT_EQ(sqlite(store,
                     "select key || '=' || value from prefs where key in ('Car3', 'TotalReward', 'levels2') order by "
                     "key"),
              "Car3=1\nTotalReward=400\nlevels2=1");
    const std::string log = game.send("log");
    EXPECT_NE(log.find("was deleted while the game ran"), std::string::npos) << log;
    EXPECT_EQ(game.finish(), 0);
}

}  // namespace
}  // namespace sp::test
