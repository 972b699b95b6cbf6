// The preference store: persistence across processes, its file format, crash safety and bad files.
#include "platform/engine/PrefStore.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <regex>

#include "platform/engine/Log.h"

namespace sp::test {
namespace {

namespace fs = std::filesystem;

// Drives a preference store on real files, in a fresh temporary folder for each test, and checks
// it from outside as well: from forked processes, with the sqlite3 client, and by raw bytes and
// permission bits. The log is drained before an action and sorted by severity after it, so a count
// of errors or warnings belongs to that action alone. A forked child cannot report to the test
// framework in its parent, so its failures travel back as text through a pipe, and an empty string
// means success.
struct Logged {
    std::vector<std::string> errors, warnings, infos;
};

// Empties the log as it reads, so a second call sees only newer lines. A line with neither prefix
// counts as information.
Logged takeLogged() {
    Logged out;
    for (std::string& line : takeLogLines()) {
        if (line.starts_with("error: "))
            out.errors.push_back(std::move(line));
        else if (line.starts_with("warning: "))
            out.warnings.push_back(std::move(line));
        else
            out.infos.push_back(std::move(line));
    }
    return out;
}

// Within single quotes a POSIX shell takes everything literally except the quote itself, so each
// quote closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string shellQuote(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Runs the sqlite3 command-line client, as other tools do; returns its output without the last newline.
std::string sqliteCli(const std::string& file, const std::string& sql) {
    // Error output is joined to normal output, so a failed statement returns its message. A
    // statement that prints nothing returns "", which is how callers check that an edit worked.
    FILE* pipe = ::popen(("sqlite3 " + shellQuote(file) + " " + shellQuote(sql) + " 2>&1").c_str(), "r");
    if (!pipe) return "<cannot run sqlite3>";
    std::string out;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    ::pclose(pipe);
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

// A missing file reads as "", the same as an empty one. The damaged file test relies on this when
// a case has no -wal.
std::string readBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeBytes(const std::string& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// Masks off the file type and keeps the permission bits along with setuid, setgid and sticky. A
// missing file gives 0, which no caller expects, so it fails the comparison.
mode_t modeOf(const std::string& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// The fields have a fixed width and run from year to second in UTC, so two stamps compare as plain
// strings in time order.
std::string utcStampNow() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// Failed expectations inside a forked child, sent back to the test process.
struct ChildChecks {
    std::string failures;
    void expect(bool ok, const std::string& what) {
        if (!ok) failures += what + "\n";
    }
};

/// Runs body in a forked process (a real "other process" for the store); returns its failures.
std::string runInChild(const std::function<void(ChildChecks&)>& body) {
    int fds[2];
    if (::pipe(fds) != 0) return "cannot make a pipe";
    const pid_t pid = ::fork();
    // The child leaves through _exit, which skips the exit handlers and buffered output it
    // inherited from the test process. Stores declared inside body are still destroyed normally,
    // as body has returned by then.
    if (pid == 0) {
        ::close(fds[0]);
        ChildChecks checks;
        body(checks);
        if (::write(fds[1], checks.failures.data(), checks.failures.size()) < 0) ::_exit(3);
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string failures;
    char buffer[1024];
    // The read ends only when no write end is open, which is why the parent closes its own first.
    // Reading before waitpid also matters: a child with more text than the pipe holds would block
    // in write and never exit.
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) failures.append(buffer, n);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Without this, a child that crashed before writing anything would look like one without
    // failures.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failures += "the child did not exit cleanly\n";
    return failures;
}

class PrefStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so the pattern must be a writable
        // string, and it holds the real folder name afterwards.
        std::string pattern = (fs::temp_directory_path() / "prefstore-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        takeLogLines();
    }
    void TearDown() override {
        std::error_code ec;
        ::chmod(dir_.c_str(), 0700);
        // Tests may leave folders without write permission, and their contents could then not be
        // deleted. Each folder is unlocked when it is visited, before the iterator goes down into
        // it. Errors go into ec, so cleaning up does not throw.
        for (const auto& entry : fs::recursive_directory_iterator(dir_, ec))
            if (entry.is_directory()) ::chmod(entry.path().c_str(), 0700);
        fs::remove_all(dir_, ec);
    }
    std::string file(const std::string& sub = "") const {
        return sub.empty() ? dir_ + "/prefs.sqlite" : dir_ + "/" + sub + "/prefs.sqlite";
    }

    std::string dir_;
};

TEST_F(PrefStoreTest, ValuesWrittenByAnotherProcessReadBack) {
    // Keys go in as bound parameters: quotes, SQL, NULs and odd bytes must survive untouched.
    const std::vector<std::pair<std::string, int>> values{
        {"coins", 1250},
        {"gun.rifle.owned", 1},
        {"min", INT_MIN},
        {"max", INT_MAX},
        {"zero", 0},
        {"", -7},
        {"it's'); DROP TABLE prefs; --", 4},
        {"na\xc3\xafve \xf0\x9f\x94\xab", 5},
        {std::string("nul\0inside", 10), 6},
        {"\xff\xfe not utf-8", 8},
        {std::string(5000, 'k'), 9},
    };
    const std::string path = file();
    const std::string failures = runInChild([&](ChildChecks& c) {
        PrefStore store;
        c.expect(store.open(path), "open");
        for (size_t i = 0; i < values.size() / 2; ++i) store.setInt(values[i].first, values[i].second);
        c.expect(store.commit(), "commit");
        // The rest is left to close(), and one more value to the destructor.
        for (size_t i = values.size() / 2; i < values.size(); ++i) store.setInt(values[i].first, values[i].second);
        store.close();
        PrefStore dropped;
        c.expect(dropped.open(path), "second open");
        dropped.setInt("saved.by.destructor", 11);
    });
    EXPECT_EQ(failures, "");

    PrefStore store;
    ASSERT_TRUE(store.open(path));
    for (const auto& [key, value] : values) EXPECT_EQ(store.getInt(key), value) << key.substr(0, 40);
    EXPECT_EQ(store.getInt("saved.by.destructor"), 11);
    EXPECT_TRUE(store.hasKey("zero"));
    EXPECT_FALSE(store.hasKey("missing"));
    EXPECT_EQ(store.getInt("missing"), 0);
    EXPECT_EQ(store.snapshot().size(), values.size() + 1);
    EXPECT_FALSE(store.dirty());
    EXPECT_TRUE(takeLogged().errors.empty());
}

TEST_F(PrefStoreTest, FileIsPlainSqliteWithTheAgreedSchema) {
    PrefStore store;
    ASSERT_TRUE(store.open(file()));
    store.setInt("x", 42);
    store.setInt("it's", -5);
    ASSERT_TRUE(store.commit());
    // Read while the game still holds the store open.
    EXPECT_EQ(sqliteCli(file(), "select value from prefs where key='x'"), "42");
    EXPECT_EQ(sqliteCli(file(), "select value from prefs where key='it''s'"), "-5");
    EXPECT_EQ(sqliteCli(file(), ".schema prefs"), "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);");
    EXPECT_EQ(sqliteCli(file(), "pragma journal_mode"), "wal");
    store.close();

    EXPECT_EQ(sqliteCli(file(), "update prefs set value = 7 where key = 'x'"), "");
    ASSERT_TRUE(store.open(file()));
    EXPECT_EQ(store.getInt("x"), 7);
}

TEST_F(PrefStoreTest, EditedValuesOutsideInt32ReadClampedWithOneWarning) {
    PrefStore store;
    ASSERT_TRUE(store.open(file()));
    store.close();
    ASSERT_EQ(sqliteCli(file(),
                        "insert into prefs values ('big', 3000000000), ('small', -3000000000), "
                        "('edge', 2147483647), ('fine', 12), ('text', 'abc'), ('real', 2.75)"),
              "");
    takeLogLines();

    ASSERT_TRUE(store.open(file()));
    const std::vector<std::pair<std::string, int>> expected{{"big", INT_MAX}, {"small", INT_MIN}, {"edge", INT_MAX},
                                                            {"fine", 12},     {"text", 0},        {"real", 2}};
    for (const auto& [key, value] : expected) EXPECT_EQ(store.getInt(key), value) << key;
    const Logged log = takeLogged();
    ASSERT_EQ(log.warnings.size(), 1u);
    EXPECT_NE(log.warnings[0].find("4 stored value"), std::string::npos) << log.warnings[0];
    EXPECT_TRUE(log.errors.empty());

    // The clamped value is what the game sees, so setting it again is no change.
    store.setInt("big", INT_MAX);
    EXPECT_FALSE(store.dirty());
    EXPECT_EQ(sqliteCli(file(), "select value from prefs where key='big'"), "3000000000");
}

TEST_F(PrefStoreTest, CommitWritesOnlyChangesAndAllOfThemInOneTransaction) {
    for (const bool onDisk : {true, false}) {
        SCOPED_TRACE(onDisk ? "file" : "in memory");
        PrefStore store;
        if (onDisk) {
            ASSERT_TRUE(store.open(file()));
        } else {
            store.openInMemory();
        }
        EXPECT_EQ(store.persistent(), onDisk);
        // With nothing pending, commit succeeds without starting a transaction, so it can be
        // called on every frame.
        EXPECT_TRUE(store.commit());
        EXPECT_EQ(store.transactionCount(), 0u);

        for (int i = 0; i < 300; ++i) store.setInt("level." + std::to_string(i), i * 3);
        EXPECT_TRUE(store.dirty());
        ASSERT_TRUE(store.commit());
        EXPECT_EQ(store.transactionCount(), 1u);
        EXPECT_FALSE(store.dirty());
        if (onDisk) {
            // The client sees all 300 rows, and their sum is 3 * (0 + 1 + ... + 299) = 3 * 44850 =
            // 134550.
            EXPECT_EQ(sqliteCli(file(), "select count(*), sum(value) from prefs"), "300|134550");
        }

        // The log file's size is a second witness beside the transaction count: ten frames that
        // set the same 300 values again must not add a byte to it.
        const auto walSize = onDisk ? fs::file_size(file() + "-wal") : 0;
        for (int frame = 0; frame < 10; ++frame) {
            for (int i = 0; i < 300; ++i) store.setInt("level." + std::to_string(i), i * 3);
            EXPECT_FALSE(store.dirty());
            EXPECT_TRUE(store.commit());
        }
        EXPECT_EQ(store.transactionCount(), 1u);
        if (onDisk) {
            EXPECT_EQ(fs::file_size(file() + "-wal"), walSize);
        }

        // Writing 0 to a missing key creates it, which is a change.
        store.setInt("tutorial.seen", 0);
        EXPECT_TRUE(store.dirty());
        EXPECT_TRUE(store.hasKey("tutorial.seen"));
        ASSERT_TRUE(store.commit());
        EXPECT_EQ(store.transactionCount(), 2u);
        EXPECT_TRUE(takeLogged().errors.empty());
    }
    // ":memory:" is SQLite's special name for a database without a file. Taken as an ordinary file
    // name, it would leave a file behind.
    EXPECT_FALSE(fs::exists(dir_ + "/:memory:"));
}

TEST_F(PrefStoreTest, SigkillAtAnyMomentKeepsEveryReturnedCommit) {
    // A new seed for each run varies the moments of the kill over time. The trace prints it, so
    // the same waits can be drawn again after a failure.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);
    const std::string path = file();
    constexpr int kSameKeys = 8;

    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            // Each commit writes a new key and rewrites a fixed set, all with the commit's number.
            ::close(fds[0]);
            PrefStore store;
            if (!store.open(path)) ::_exit(2);
            // Continues from the number found in the store, so the numbers go on from round to
            // round and the "fill." keys have no gaps up to the counter.
            for (int i = store.getInt("counter") + 1;; ++i) {
                store.setInt("counter", i);
                store.setInt("fill." + std::to_string(i), i);
                for (int k = 0; k < kSameKeys; ++k) store.setInt("same." + std::to_string(k), i);
                if (!store.commit()) ::_exit(3);
                // Reported only after commit has returned, so each number in the pipe stands for a
                // commit that must survive. A write this small to a pipe is not split, so the
                // parent reads whole numbers.
                if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(4);
            }
        }
        ::close(fds[1]);
        // Up to a few WAL checkpoints; 0 may kill it while it is still opening or creating the file.
        const int wanted = std::uniform_int_distribution<int>(0, 800)(rng);
        int reported = 0, last = 0;
        while (reported < wanted && ::read(fds[0], &last, sizeof last) == sizeof last) ++reported;
        ::usleep(std::uniform_int_distribution<int>(0, 4000)(rng));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // Numbers still in the pipe at the kill also belong to returned commits. Draining them
        // makes last the highest one. The loop ends because the writer is dead and the parent has
        // closed its own write end.
        for (int more; ::read(fds[0], &more, sizeof more) == sizeof more;) last = more;
        ::close(fds[0]);
        // Tells the kill apart from the writer's own exits with 2, 3 or 4, which mean that open,
        // commit or the report failed.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;
        ASSERT_EQ(reported, wanted);

        EXPECT_EQ(sqliteCli(path, "pragma integrity_check"), "ok");
        PrefStore store;
        ASSERT_TRUE(store.open(path));
        EXPECT_TRUE(takeLogged().errors.empty());
        const int counter = store.getInt("counter");
        // A commit that was reported may not be missing. If the last number read was 57, the
        // counter must be at least 57.
        EXPECT_GE(counter, last);
        EXPECT_LE(counter, last + 1);  // the commit in flight may have landed
        // These keys are rewritten in the same commit as the counter, so a different number in one
        // of them would mean that only part of a commit was kept.
        for (int k = 0; k < kSameKeys; ++k) EXPECT_EQ(store.getInt("same." + std::to_string(k)), counter);
        // Adds up the wrong keys and checks the sum once, so a bad round gives one failure and not
        // one for each of thousands of keys.
        int wrong = 0;
        for (int i = 1; i <= counter; ++i) wrong += store.getInt("fill." + std::to_string(i)) != i;
        EXPECT_EQ(wrong, 0);
        // A "fill." key beyond the counter would come from a commit whose counter was lost.
        EXPECT_FALSE(store.hasKey("fill." + std::to_string(counter + 1)));
    }
}

// A damaged file is kept aside; whatever its prefs table still yields starts the new store.
TEST_F(PrefStoreTest, DamagedFileIsMovedAsideAndItsReadableValuesCarried) {
    std::mt19937 rng(7);
    const auto randomBytes = [&](size_t n) {
        std::string bytes(n, '\0');
        for (char& c : bytes) c = static_cast<char>(rng());
        return bytes;
    };
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        bool damaged;
        std::map<std::string, int> carried;
        bool partial = false;  // some of "key.<n>" = n, as far as the table still reads
    };
    const std::vector<Case> cases{
        {"random bytes with a -wal",
         [&](const std::string& path) {
             writeBytes(path, randomBytes(8192));
             writeBytes(path + "-wal", randomBytes(4096));
         },
         true},
        {"truncated database",
         [&](const std::string& path) {
             PrefStore store;
             store.open(path);
             for (int i = 0; i < 3000; ++i) store.setInt("key." + std::to_string(i), i);
             store.close();
             fs::resize_file(path, fs::file_size(path) / 2 / 4096 * 4096);
         },
         true,
         {},
         true},
        {"foreign database",
         [](const std::string& path) { sqliteCli(path, "create table scores(name text, points int)"); }, true},
        {"prefs table with other columns",
         [](const std::string& path) {
             sqliteCli(path, "create table prefs(k text, v int); insert into prefs values('a', 1)");
         },
         true},
        // A trigger or a second table can change or block what a write does.
        {"trigger on prefs",
         [](const std::string& path) {
             sqliteCli(path,
                       "create table prefs(key text primary key, value integer not null);"
                       "create table spy(key text, value integer);"
                       "create trigger keep after update on prefs begin "
                       "update prefs set value = old.value where key = new.key; end;"
                       "insert into prefs values('coins', 1)");
         },
         true,
         {{"coins", 1}}},
        {"extra table beside prefs",
         [](const std::string& path) {
             sqliteCli(path,
                       "create table prefs(key text primary key, value integer not null);"
                       "create table notes(t text); insert into prefs values('coins', 7), ('levels2', 1)");
         },
         true,
         {{"coins", 7}, {"levels2", 1}}},
        {"index on prefs values",
         [](const std::string& path) {
             sqliteCli(path,
                       "create table prefs(key text primary key, value integer not null);"
                       "create unique index one_each on prefs(value); insert into prefs values('Car1', 1)");
         },
         true,
         {{"Car1", 1}}},
        {"view beside prefs",
         [](const std::string& path) {
             sqliteCli(path,
                       "create table prefs(key text primary key, value integer not null);"
                       "create view rich as select * from prefs where value > 100;"
                       "insert into prefs values('TotalReward', 950)");
         },
         true,
         {{"TotalReward", 950}}},
        {"empty file", [](const std::string& path) { writeBytes(path, ""); }, false},
    };
    const std::regex asideName(R"(prefs\.sqlite\.corrupt-(\d{8}T\d{6}Z))");

    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const std::string folder = dir_ + "/case" + std::to_string(i);
        const std::string path = folder + "/prefs.sqlite";
        fs::create_directory(folder);
        c.make(path);
        const std::string original = readBytes(path), originalWal = readBytes(path + "-wal");
        takeLogLines();
        const std::string before = utcStampNow();

        PrefStore store;
        EXPECT_TRUE(store.open(path));
        const std::string after = utcStampNow();
        const Logged log = takeLogged();
        std::vector<std::string> aside;
        for (const auto& entry : fs::directory_iterator(folder)) {
            std::smatch match;
            const std::string name = entry.path().filename().string();
            if (std::regex_match(name, match, asideName)) {
                aside.push_back(name);
                EXPECT_GE(match[1].str(), before);
                EXPECT_LE(match[1].str(), after);
            }
        }
        if (c.damaged) {
            ASSERT_EQ(aside.size(), 1u);
            ASSERT_EQ(log.errors.size(), 1u);
            EXPECT_NE(log.errors[0].find(path), std::string::npos) << log.errors[0];
            EXPECT_NE(log.errors[0].find(folder + "/" + aside[0]), std::string::npos) << log.errors[0];
            EXPECT_TRUE(readBytes(folder + "/" + aside[0]) == original) << "the damaged file is kept as it was";
            // SQLite itself may delete a -wal it could not use; it just must not come back at the old path.
            const std::string movedWal = folder + "/" + aside[0] + "-wal";
            if (!originalWal.empty()) {
                EXPECT_TRUE(!fs::exists(movedWal) || readBytes(movedWal) == originalWal);
                EXPECT_FALSE(readBytes(path + "-wal") == originalWal);
            }
        } else {
            EXPECT_TRUE(aside.empty());
            EXPECT_TRUE(log.errors.empty());
            EXPECT_EQ(log.infos.size(), 1u) << "an empty file is taken as new, and says so";
            for (const std::string& line : log.infos) EXPECT_NE(line.find(path + " is empty"), std::string::npos) << line;
        }
        if (c.partial) {
            const auto carried = store.snapshot();
            EXPECT_LT(carried.size(), 3000u);
            for (const auto& [key, value] : carried) EXPECT_EQ(key, "key." + std::to_string(value));
        } else {
            EXPECT_EQ(store.snapshot(), c.carried);
            EXPECT_EQ(store.transactionCount(), c.carried.empty() ? 0u : 1u) << "carried values are saved at once";
        }
        store.setInt("coins", 5);
        EXPECT_TRUE(store.commit());
        EXPECT_EQ(sqliteCli(path, "select value from prefs where key='coins'"), "5");
        EXPECT_EQ(sqliteCli(path, "select type || ' ' || name from sqlite_master order by name"),
                  "table prefs\nindex sqlite_autoindex_prefs_1");
        EXPECT_EQ(sqliteCli(path, "pragma integrity_check"), "ok");
    }
}

TEST_F(PrefStoreTest, NewStoreIsPrivateAndItsFoldersAreCreated) {
    // 0277 would leave a folder the player cannot write if the mode were left to the umask.
    for (const mode_t mask : {mode_t(0), mode_t(0277)}) {
        SCOPED_TRACE(testing::Message() << "umask " << std::oct << mask);
        const std::string top = dir_ + "/umask" + std::to_string(mask);
        const std::string path = top + "/a/b/prefs.sqlite";
        const mode_t old = ::umask(mask);
        PrefStore store;
        const bool opened = store.open(path);
        store.setInt("coins", 1);
        const bool committed = store.commit();
        ::umask(old);
        ASSERT_TRUE(opened);
        EXPECT_TRUE(committed);
        for (const std::string& folder : {top, top + "/a", top + "/a/b"}) EXPECT_EQ(modeOf(folder), 0700u) << folder;
        for (const char* suffix : {"", "-wal", "-shm"}) EXPECT_EQ(modeOf(path + suffix), 0600u) << suffix;
    }
}

TEST_F(PrefStoreTest, UnusablePathFallsBackToMemoryWithOneError) {
    writeBytes(dir_ + "/blocker", "a file, not a folder");
    fs::create_directory(dir_ + "/folder.sqlite");
    // Two ways to be unusable: a parent that is a regular file, so no folder can be made in it,
    // and a folder sitting where the file should be.
    for (const std::string& path : {dir_ + "/blocker/sub/prefs.sqlite", dir_ + "/folder.sqlite"}) {
        SCOPED_TRACE(path);
        takeLogLines();
        PrefStore store;
        EXPECT_FALSE(store.open(path));
        EXPECT_FALSE(store.persistent());
        const Logged log = takeLogged();
        ASSERT_EQ(log.errors.size(), 1u);
        EXPECT_NE(log.errors[0].find(path), std::string::npos) << log.errors[0];

        store.setInt("coins", 9);
        // The fallback behaves like a normal store: commits succeed and log nothing more, although
        // the values last only as long as the object.
        EXPECT_TRUE(store.commit());
        EXPECT_EQ(store.getInt("coins"), 9);
        EXPECT_TRUE(takeLogged().errors.empty());
    }
    EXPECT_FALSE(fs::exists(dir_ + "/blocker/sub"));
    EXPECT_TRUE(fs::is_empty(dir_ + "/folder.sqlite"));
}

TEST_F(PrefStoreTest, ReadOnlyStoreKeepsChangesLogsOnceAndSavesWhenWritableAgain) {
    struct Case {
        const char* name;
        mode_t fileMode, folderMode;
    };
    // Root ignores permissions, so the reading process drops to an unprivileged user.
    const bool root = ::geteuid() == 0;
    constexpr uid_t kNobody = 65534;
    if (root) ::chmod(dir_.c_str(), 0755);

    for (const Case& c :
         {Case{"read-only file", 0400, 0700}, Case{"read-only folder", 0600, 0500}, Case{"both read-only", 0400, 0500}}) {
        SCOPED_TRACE(c.name);
        const std::string folder = dir_ + "/" + c.name;
        const std::string path = folder + "/prefs.sqlite";
        {
            PrefStore store;
            ASSERT_TRUE(store.open(path));
            store.setInt("coins", 100);
            store.setInt("level", 3);
        }
        if (root) {
            ASSERT_EQ(::chown(folder.c_str(), kNobody, kNobody), 0);
            ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
        }
        ::chmod(path.c_str(), c.fileMode);
        ::chmod(folder.c_str(), c.folderMode);

        const std::string failures = runInChild([&](ChildChecks& check) {
            if (root && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
                check.expect(false, "cannot drop root");
                return;
            }
            takeLogLines();
            PrefStore store;
            check.expect(store.open(path), "open reads the store");
            check.expect(store.readOnly(), "reported as read-only");
            check.expect(store.getInt("coins") == 100 && store.getInt("level") == 3, "values read");
            store.setInt("coins", 150);
            store.setInt("new", 1);
            bool anyCommitted = false;
            for (int frame = 0; frame < 20; ++frame) anyCommitted |= store.commit();
            check.expect(!anyCommitted, "commits fail");
            const Logged log = takeLogged();
            check.expect(log.errors.size() == 1, concat("one error line, got ", log.errors.size()));
            check.expect(!log.errors.empty() && log.errors[0].find(path) != std::string::npos, "error names the file");
            check.expect(store.dirty() && store.getInt("coins") == 150, "changes kept in memory");

            ::chmod(folder.c_str(), 0700);
            ::chmod(path.c_str(), 0600);
            bool saved = false;
            for (int frame = 0; frame < 100 && !saved; ++frame) saved = store.commit();
            check.expect(saved, "a later commit saves once the store is writable");
            check.expect(!store.dirty(), "nothing left pending");
        });
        EXPECT_EQ(failures, "");
        EXPECT_EQ(sqliteCli(path, "select key, value from prefs order by key"), "coins|150\nlevel|3\nnew|1");
    }
}

// Each copy of the game keeps every value in memory, so a second writer would overwrite newer
// values with its stale ones: one process holds a store, and its death frees it.
TEST_F(PrefStoreTest, OneProcessWritesAStoreAndItsDeathFreesIt) {
    PrefStore first;
    ASSERT_TRUE(first.open(file()));
    first.setInt("TotalReward", 1000);
    ASSERT_TRUE(first.commit());
    takeLogLines();

    PrefStore second;
    EXPECT_EQ(second.open(file(), {}), PrefStore::OpenResult::InUse);
    EXPECT_NE(second.refusal().find("already open in another window"), std::string::npos) << second.refusal();
    EXPECT_NE(second.refusal().find(std::to_string(::getpid())), std::string::npos) << "names the holder";
    EXPECT_FALSE(second.persistent());
    EXPECT_EQ(takeLogged().errors.size(), 1u);
    second.setInt("TotalReward", 5000);
    second.close();
    first.setInt("TotalReward", 950);
    ASSERT_TRUE(first.commit());
    first.close();
    EXPECT_EQ(sqliteCli(file(), "select value from prefs where key='TotalReward'"), "950");

    // A holder that is killed leaves no lock behind.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        PrefStore store;
        store.open(file());
        store.setInt("levels4", 1);
        store.commit();
        if (::write(ready[1], "x", 1) != 1) ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    PrefStore blocked;
    EXPECT_EQ(blocked.open(file(), {}), PrefStore::OpenResult::InUse);
    blocked.close();
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    PrefStore after;
    EXPECT_EQ(after.open(file(), {}), PrefStore::OpenResult::Opened);
    EXPECT_EQ(after.getInt("levels4"), 1);
    EXPECT_EQ(after.getInt("TotalReward"), 950);
}

// Deleting or replacing the file under a running game must not send later saves into a file
// nobody will read: the next commit that writes starts a new store with every value.
TEST_F(PrefStoreTest, StoreDeletedOrReplacedWhileOpenIsWrittenAgainWhole) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> act;
        bool replaced;
    };
    const std::vector<Case> cases{
        {"file deleted", [](const std::string& path) { fs::remove(path); }, false},
        {"file and its companions deleted",
         [](const std::string& path) {
             for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path + suffix);
         },
         false},
        {"folder deleted", [](const std::string& path) { fs::remove_all(fs::path(path).parent_path()); }, false},
        {"file moved away", [](const std::string& path) { fs::rename(path, path + ".mine"); }, false},
        {"replaced by another file",
         [](const std::string& path) {
             sqliteCli(path + ".new",
                       "create table prefs(key text primary key, value integer not null);"
                       "insert into prefs values('TotalReward', 3)");
             fs::rename(path + ".new", path);
         },
         true},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const std::string folder = dir_ + "/case" + std::to_string(i);
        const std::string path = folder + "/prefs.sqlite";
        PrefStore store;
        ASSERT_TRUE(store.open(path));
        store.setInt("TotalReward", 400);
        store.setInt("levels2", 1);
        ASSERT_TRUE(store.commit());
        c.act(path);
        takeLogLines();

        for (int frame = 0; frame < 5; ++frame) EXPECT_TRUE(store.commit());
        EXPECT_EQ(fs::exists(path), c.replaced) << "nothing is written while nothing changes";
        store.setInt("Car3", 1);
        EXPECT_TRUE(store.commit());
        const Logged log = takeLogged();
        EXPECT_TRUE(log.errors.empty());
        ASSERT_EQ(log.warnings.size(), 1u);
        EXPECT_NE(log.warnings[0].find(path + (c.replaced ? " was replaced" : " was deleted")), std::string::npos)
            << log.warnings[0];
        EXPECT_EQ(sqliteCli(path, "select key || '=' || value from prefs order by key"),
                  "Car3=1\nTotalReward=400\nlevels2=1");
        store.setInt("TotalReward", 450);
        EXPECT_TRUE(store.commit());
        EXPECT_TRUE(takeLogged().warnings.empty()) << "one line per event";
        store.close();
        EXPECT_EQ(sqliteCli(path, "select value from prefs where key='TotalReward'"), "450");
        if (c.replaced) {
            bool kept = false;
            for (const auto& entry : fs::directory_iterator(folder)) {
                const std::string name = entry.path().string();
                if (fs::path(name).filename().string().starts_with("prefs.sqlite.replaced-") && !name.ends_with("-wal")) {
                    kept = true;
                    EXPECT_EQ(sqliteCli(name, "select value from prefs where key='TotalReward'"), "3");
                }
            }
            EXPECT_TRUE(kept) << "the replacement is kept aside";
        }
        PrefStore again;  // the lock is where the next copy looks
        EXPECT_EQ(again.open(path, {}), PrefStore::OpenResult::Opened);
    }
}

// A -wal or journal found without its database may hold someone's last progress: it is never
// replayed into a new store, and never deleted unseen.
TEST_F(PrefStoreTest, LogWithoutItsStoreIsKeptAside) {
    const std::string path = file();
    writeBytes(path + "-wal", "frames of a store that is gone");
    writeBytes(path + "-shm", "index");
    writeBytes(path + "-journal", "");
    PrefStore store;
    ASSERT_TRUE(store.open(path));
    const Logged log = takeLogged();
    ASSERT_EQ(log.warnings.size(), 1u);
    const std::regex kept(R"(prefs\.sqlite-wal\.orphan-\d{8}T\d{6}Z)");
    std::string keptName;
    for (const auto& entry : fs::directory_iterator(dir_))
        if (std::regex_match(entry.path().filename().string(), kept)) keptName = entry.path().string();
    ASSERT_FALSE(keptName.empty());
    EXPECT_EQ(readBytes(keptName), "frames of a store that is gone");
    EXPECT_NE(log.warnings[0].find(keptName), std::string::npos) << log.warnings[0];
    EXPECT_FALSE(fs::exists(path + "-journal")) << "an empty journal holds nothing";
    EXPECT_TRUE(store.snapshot().empty());
    store.setInt("coins", 2);
    EXPECT_TRUE(store.commit());
    EXPECT_EQ(sqliteCli(path, "select value from prefs where key='coins'"), "2");
}

// Salvage carries only what the caller's check accepts, says what it dropped, and keeps the
// original; an integrity report over several lines is still one log line.
TEST_F(PrefStoreTest, SalvageCarriesOnlyTheValuesTheCallerKnows) {
    const std::string path = file();
    sqliteCli(path,
              "create table prefs(key text primary key, value integer not null);"
              "create index by_value on prefs(value);"
              "insert into prefs values('TotalReward', 950), ('opt.volume', 40), ('opt.volume2', 1),"
              "('levels3', 7), ('Car1', 1), ('big', 9999999999), ('text', 'x')");
    const std::string original = readBytes(path);
    PrefStore::OpenOptions options;
    options.keep = [](const std::string& key, int value) {
        return (key == "TotalReward" && value >= 0) || (key == "opt.volume" && value <= 100) ||
               (key == "levels3" && value <= 1) || key == "Car1" || key == "big" || key == "text";
    };
    PrefStore store;
    ASSERT_EQ(store.open(path, options), PrefStore::OpenResult::Opened);
    EXPECT_EQ(store.snapshot(), (std::map<std::string, int>{{"Car1", 1}, {"TotalReward", 950}, {"opt.volume", 40}}));
    const Logged log = takeLogged();
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("dropping 4"), std::string::npos) << log.errors[0];
    EXPECT_NE(log.errors[0].find("index 'by_value'"), std::string::npos) << log.errors[0];
    std::string keptName;
    for (const auto& entry : fs::directory_iterator(dir_))
        if (entry.path().filename().string().starts_with("prefs.sqlite.corrupt-")) keptName = entry.path().string();
    ASSERT_FALSE(keptName.empty());
    EXPECT_TRUE(readBytes(keptName) == original);
    store.close();
    EXPECT_EQ(sqliteCli(path, "select key || '=' || value from prefs order by key"),
              "Car1=1\nTotalReward=950\nopt.volume=40");

    // A header that lies about the free pages: the check reports it over two lines; the rows read.
    const std::string broken = dir_ + "/broken/prefs.sqlite";
    fs::create_directory(dir_ + "/broken");
    sqliteCli(broken,
              "create table prefs(key text primary key, value integer not null);"
              "insert into prefs values('TotalReward', 70)");
    std::string bytes = readBytes(broken);
    bytes[39] = 5;
    writeBytes(broken, bytes);
    ASSERT_NE(sqliteCli(broken, "pragma integrity_check").find('\n'), std::string::npos);
    takeLogLines();
    PrefStore damaged;
    ASSERT_TRUE(damaged.open(broken));
    EXPECT_EQ(damaged.getInt("TotalReward"), 70);
    const std::vector<std::string> lines = takeLogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].find('\n'), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("integrity check"), std::string::npos) << lines[0];
}

// A path the player names is only written when it holds a store; anything else is left as it is.
TEST_F(PrefStoreTest, RefusingForeignFilesLeavesThemUntouched) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        PrefStore::OpenResult result;
    };
    const std::vector<Case> cases{
        {"text file", [](const std::string& p) { writeBytes(p, "shopping list\nmilk\n"); },
         PrefStore::OpenResult::NotAStore},
        {"short file", [](const std::string& p) { writeBytes(p, "SQLite"); }, PrefStore::OpenResult::NotAStore},
        {"another program's database",
         [](const std::string& p) {
             sqliteCli(p, "create table scores(name text, points int); insert into scores values('a', 1)");
         },
         PrefStore::OpenResult::NotAStore},
        {"another program's database in WAL mode",
         [](const std::string& p) { sqliteCli(p, "pragma journal_mode=wal; create table scores(name text)"); },
         PrefStore::OpenResult::NotAStore},
        {"a folder", [](const std::string& p) { fs::create_directory(p); }, PrefStore::OpenResult::NotAStore},
        {"empty file", [](const std::string& p) { writeBytes(p, ""); }, PrefStore::OpenResult::Opened},
        {"empty database", [](const std::string& p) { sqliteCli(p, "pragma user_version=1"); },
         PrefStore::OpenResult::Opened},
        {"a store with an extra view",
         [](const std::string& p) {
             sqliteCli(p,
                       "create table prefs(key text primary key, value integer not null);"
                       "create view v as select * from prefs; insert into prefs values('Car2', 1)");
         },
         PrefStore::OpenResult::Opened},
    };
    PrefStore::OpenOptions options;
    options.refuseForeign = true;
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const std::string folder = dir_ + "/case" + std::to_string(i);
        fs::create_directory(folder);
        const std::string path = folder + "/prefs.sqlite";
        c.make(path);
        const bool isFile = fs::is_regular_file(path);
        const std::string before = isFile ? readBytes(path) : "";
        takeLogLines();
        PrefStore store;
        EXPECT_EQ(store.open(path, options), c.result);
        if (c.result == PrefStore::OpenResult::NotAStore) {
            EXPECT_NE(store.refusal().find("is not a preference store"), std::string::npos) << store.refusal();
            EXPECT_EQ(takeLogged().errors.size(), 1u);
            EXPECT_FALSE(store.persistent());
            store.setInt("coins", 3);
            store.close();
            if (isFile) {
                EXPECT_TRUE(readBytes(path) == before);
            }
            for (const auto& entry : fs::directory_iterator(folder)) {
                const std::string name = entry.path().filename().string();
                EXPECT_TRUE(name == "prefs.sqlite" || name == "prefs.sqlite.lock") << name;
            }
        } else {
            EXPECT_TRUE(store.refusal().empty());
            EXPECT_TRUE(store.persistent());
        }
    }
}

// A full disk is said to be one, not a read-only store; what was saved before stays.
TEST_F(PrefStoreTest, FullDiskIsReportedAsSuchAndKeepsWhatWasSaved) {
    const std::string folder = dir_ + "/small";
    fs::create_directory(folder);
    const std::string failures = runInChild([&](ChildChecks& check) {
        // A private mount namespace (and, without root, a user namespace) lets a tiny tmpfs be made.
        const bool root = ::geteuid() == 0;
        if (::unshare(root ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=256k") != 0) {
            check.expect(false, "SKIP: no tmpfs can be mounted here");
            return;
        }
        const std::string path = folder + "/prefs.sqlite";
        {
            PrefStore store;
            store.open(path);
            store.setInt("TotalReward", 800);
            check.expect(store.commit(), "the first commit saves");
        }
        std::string filler(4096, 'x');
        if (FILE* f = std::fopen((folder + "/filler").c_str(), "w")) {
            while (std::fwrite(filler.data(), 1, filler.size(), f) == filler.size()) {
            }
            std::fclose(f);
        }
        // Started on the full disk, and then a game that runs while it fills up.
        for (int run = 0; run < 2; ++run) {
            takeLogLines();
            PrefStore store;
            if (run == 1) {
                store.open(path);
                if (FILE* f = std::fopen((folder + "/filler").c_str(), "w")) {
                    while (std::fwrite(filler.data(), 1, filler.size(), f) == filler.size()) {
                    }
                    std::fclose(f);
                }
            } else {
                store.open(path);
            }
            check.expect(store.getInt("TotalReward") == 800, "the saved balance reads back");
            for (int i = 0; i < 400; ++i) store.setInt("key." + std::to_string(i), i + run);
            const bool saved = store.commit();
            const Logged log = takeLogged();
            check.expect(!saved, concat("run ", run, ": the commit fails"));
            check.expect(log.errors.size() == 1 && log.errors[0].find("the disk is full") != std::string::npos,
                         concat("run ", run, ": one error naming the full disk, got: ",
                                log.errors.empty() ? std::string("none") : log.errors[0]));
            check.expect(store.getInt("key.7") == 7 + run, "the changes stay in memory");
            fs::remove(folder + "/filler");
            bool savedLater = false;
            for (int frame = 0; frame < 100 && !savedLater; ++frame) savedLater = store.commit();
            check.expect(savedLater, concat("run ", run, ": saved once there is room"));
        }
        PrefStore store;
        check.expect(store.open(path) && store.getInt("TotalReward") == 800 && store.getInt("key.399") == 400,
                     "the store is intact and holds the late changes");
        ::umount(folder.c_str());
    });
    if (failures.starts_with("SKIP")) GTEST_SKIP() << failures;
    EXPECT_EQ(failures, "");
}

TEST_F(PrefStoreTest, DefaultPathIsInThePerUserDataFolder) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied, because the setenv below may invalidate the pointer. After that, old is only tested
    // for null.
    const std::string saved = old ? old : "";
    ::setenv("XDG_DATA_HOME", dir_.c_str(), 1);
    const std::string path = PrefStore::defaultPath();
    PrefStore store;
    const bool opened = store.open(path);
    // A variable that was not set is removed again and not left as an empty string. This comes
    // before the checks, so later tests see the usual environment.
    if (old) {
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
    EXPECT_TRUE(path.starts_with(dir_ + "/")) << path;
    EXPECT_TRUE(path.ends_with("/strikepoint/prefs.sqlite")) << path;
    EXPECT_TRUE(opened);
    // The folder is made by open, as defaultPath only names it, and it must be closed to other
    // users like the folders of any new store.
    EXPECT_EQ(modeOf(fs::path(path).parent_path().string()), 0700u);
}

// Set but empty is unset: the store must not go to the root folder.
TEST_F(PrefStoreTest, EmptyDataHomeCountsAsUnset) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    const std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
    ::setenv("XDG_DATA_HOME", "", 1);
    ::setenv("HOME", dir_.c_str(), 1);
    const std::string path = PrefStore::defaultPath();
    oldXdg ? ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
    oldHome ? ::setenv("HOME", savedHome.c_str(), 1) : ::unsetenv("HOME");
    EXPECT_EQ(path, dir_ + "/.local/share/Strikepoint/strikepoint/prefs.sqlite");
}

}  // namespace
}  // namespace sp::test
