// The soak harness itself: its invariants catch what they are for, replays survive being written
// out, and the shrinker keeps what makes a failure happen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "soak/Soak.h"
#include "support/DriveProcess.h"

namespace sp::soak {
namespace {

// The folder is borrowed: dir must outlive the plays that use this Config. stuckSeconds keeps its
// default of 3, which the frozen time test relies on.
Config config(const test::TempDir& dir) {
    Config c;
    c.binary = test::gameBinary();
    c.workDir = dir.path();
    c.answerTimeoutMs = 60000;
    return c;
}

// Puts each line in a group of its own after a start in scene 1, so lines({"step 5"}) gives two
// groups. No end directive is added.
Replay lines(std::initializer_list<std::string> ls) {
    Replay r = {{directive("start 1")}};
    for (const auto& l : ls) r.push_back({l});
    return r;
}

TEST(SoakInvariants, EachBreakIsCaughtAndACleanRunPasses) {
    struct Case {
        const char* name;
        Replay replay;
        const char* kind;  // nullptr: passes
    };
    const Case cases[] = {
        {"clean", lines({"step 5", "pref set TotalReward 40", "pref get TotalReward", "timescale", "time"}), nullptr},
        {"negative balance", lines({"pref set TotalReward -5", "pref get TotalReward"}),
         "invariant: TotalReward never negative"},
        {"negative balance found only in the store", lines({"pref set TotalReward -5", "step 1"}),
         "invariant: TotalReward never negative"},
        {"level locked again",
         lines({"pref set levels3 1", "pref get levels3", "pref set levels3 0", "pref get levels3"}),
         "invariant: unlocked levels never disappear"},
        {"level lost across a restart",
         Replay{{directive("start 1")},
                {"pref set levels4 1", "step 1"},
                {directive("restart 1")},
                {"pref set levels4 0", "step 1"},
                {directive("end")}},
         "invariant: unlocked levels never disappear"},
        {"unknown key", lines({"pref set Cheat 1", "step 1"}), "invariant: no key outside the known set"},
        {"killed after saving",
         Replay{{directive("start 2")},
                {"pref set levels2 1", "step 3", "pref get levels2"},
                {directive("kill")},
                {"pref get levels2"}},
         nullptr},
        {"partial last line", Replay{{directive("start 0")}, {"step 2"}, {directive("partial step 3")}}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const Outcome o = play(config(dir), c.replay, 1, dir.file("run"));
        if (!c.kind) {
            EXPECT_FALSE(o.failure) << o.failure->kind << ": " << o.failure->detail;
        } else {
            ASSERT_TRUE(o.failure);
            EXPECT_EQ(o.failure->kind, c.kind) << o.failure->detail;
        }
    }
}

TEST(SoakInvariants, TimeFrozenWithNoDialogIsStuckButAnOpenDialogIsNot) {
    test::TempDir dir;
    Config c = config(dir);
    // A paused mission: time scale 0 under the pause dialog for many seconds is fine.
    Replay paused = {{directive("start 4")}, {"step 30", "click Pause_button", "step 3"}};
    // Six rounds of "wait 1" are there to outlast the stuckSeconds limit of 3. Each round also
    // asks whether the dialogs are active, which is how the checker learns that the pause dialog
    // explains the frozen time.
    for (int i = 0; i < 6; ++i)
        paused.push_back({"wait 1", "timescale", "active game_pause_dialog", "active game_over_dialog",
                          "active rewardedDialog", "active nointernetDialog", "active ExitDialog",
                          "active consentDialaog", "active AdCard", "time"});
    Outcome o = play(c, paused, 1, dir.file("paused"));
    EXPECT_FALSE(o.failure) << o.failure->kind << ": " << o.failure->detail;

    // The same, but the checker is told no dialog is open: it must call that stuck.
    Replay hidden = {{directive("start 4")}, {"step 30", "click Pause_button", "step 3"}};
    // Drops only the "active" questions; the game is paused in the same way, so the different
    // verdict comes from what the checker was told.
    for (int i = 0; i < 6; ++i) hidden.push_back({"wait 1", "timescale", "time"});
    o = play(c, hidden, 1, dir.file("hidden"));
    ASSERT_TRUE(o.failure);
    EXPECT_EQ(o.failure->kind, "invariant: stuck at time scale 0") << o.failure->detail;
}

TEST(SoakReplay, WrittenAndReadBackUnchanged) {
    // Picks entries that a careless format would change: UTF-8 bytes, a null byte (hence the
    // explicit length), a plain line starting with '#' that must not come back as a directive,
    // control characters, and a literal backslash followed by "xff" that must not turn into one
    // byte.
    const Replay r = {{directive("start 3")},
                      {"find caf\xc3\xa9", std::string("a\0b\xff\\x41", 7)},
                      {"#not a directive", "\x1b[2J\r"},
                      {directive("partial st\\xffep")},
                      {directive("end")}};
    // Grouping isn't kept in the text, so the expected value has one group per entry: the 5 groups
    // above hold 7 entries and become 7 groups.
    Replay flat;
    for (const Group& g : r)
        for (const std::string& l : g) flat.push_back({l});
    EXPECT_EQ(parseReplay(formatReplay(r)), flat);
    // Where char is signed, bytes from 0x80 up are negative and fail the lower bound; where it is
    // unsigned, they fail the upper one.
    for (char c : formatReplay(r)) EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7f)) << int(c);
}

TEST(SoakShrink, KeepsOnlyWhatMakesTheFailure) {
    test::TempDir dir;
    // Builds 32 groups: the start, 12 of noise, the bad write, 12 more, the read and 5 steps. Only
    // the start and the write should survive.
    Replay r = {{directive("start 1")}};
    for (int i = 0; i < 12; ++i) r.push_back({"step 2", "tap 10 10"});
    r.push_back({"pref set TotalReward -3"});
    for (int i = 0; i < 12; ++i) r.push_back({"key press a", "step 1"});
    r.push_back({"pref get TotalReward"});
    for (int i = 0; i < 5; ++i) r.push_back({"step 1"});
    // Here 60 is the cap on plays; the time limit keeps its huge default, so a slow machine
    // doesn't cut the shrinking short.
    const Replay small = shrink(config(dir), r, 1, "invariant: TotalReward never negative", 60);
    // The store check at the end sees the balance without asking for it.
    const Replay want = {{directive("start 1")}, {"pref set TotalReward -3"}};
    // Compares the whole replay, so a leftover noise group fails the test just as a lost start
    // would.
    EXPECT_EQ(small, want) << formatReplay(small);
}

TEST(SoakGenerate, SameSeedSameReplayAndEveryModeStartsInEveryScene) {
    for (Mode m : {Mode::Monkey, Mode::Fuzz}) {
        EXPECT_EQ(generate(m, 5, 6000), generate(m, 5, 6000));
        EXPECT_NE(generate(m, 5, 6000), generate(m, 6, 6000));
        std::set<std::string> scenes;
        for (const Group& g : generate(m, 1, 6000))
            for (const std::string& l : g)
                if (l.starts_with("\nstart ") || l.starts_with("\nrestart ")) scenes.insert(l.substr(l.rfind(' ') + 1));
        EXPECT_EQ(scenes.size(), 8u) << modeName(m);
    }
}

}  // namespace
}  // namespace sp::soak
