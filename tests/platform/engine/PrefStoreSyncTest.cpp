// Which commits wait for the disk: counted at the file system layer, through a SQLite VFS that
// forwards to the real one and counts its syncs.
#include "platform/engine/PrefStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/engine/Log.h"

namespace sp {
namespace {

namespace fs = std::filesystem;

// What another process would read from the file now (the store itself keeps every other copy of
// the game off it), or -1 when the key is not there.
int storedValue(const std::string& path, const char* key) {
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    int value = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &stmt, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(stmt, 1, key, -1, SQLITE_STATIC);
        if (sqlite3_step(stmt) == SQLITE_ROW) value = sqlite3_column_int(stmt, 0);
    }
    sqlite3_finalize(stmt);
    sqlite3_close_v2(db);
    return value;
}

std::atomic<int> g_syncs{0};
std::atomic<int> g_callerSyncs{0};  // on the thread that runs the test
std::thread::id g_caller;
sqlite3_vfs* g_real = nullptr;

struct CountingFile {
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* realOf(sqlite3_file* f) { return reinterpret_cast<CountingFile*>(f)->real; }

int cClose(sqlite3_file* f) { return realOf(f)->pMethods ? realOf(f)->pMethods->xClose(realOf(f)) : SQLITE_OK; }
int cRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return realOf(f)->pMethods->xRead(realOf(f), b, n, o); }
int cWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
    return realOf(f)->pMethods->xWrite(realOf(f), b, n, o);
}
int cTruncate(sqlite3_file* f, sqlite3_int64 s) { return realOf(f)->pMethods->xTruncate(realOf(f), s); }
int cSync(sqlite3_file* f, int flags) {
    ++g_syncs;
    if (std::this_thread::get_id() == g_caller) ++g_callerSyncs;
    return realOf(f)->pMethods->xSync(realOf(f), flags);
}
int cSize(sqlite3_file* f, sqlite3_int64* s) { return realOf(f)->pMethods->xFileSize(realOf(f), s); }
int cLock(sqlite3_file* f, int l) { return realOf(f)->pMethods->xLock(realOf(f), l); }
int cUnlock(sqlite3_file* f, int l) { return realOf(f)->pMethods->xUnlock(realOf(f), l); }
int cCheck(sqlite3_file* f, int* r) { return realOf(f)->pMethods->xCheckReservedLock(realOf(f), r); }
int cControl(sqlite3_file* f, int op, void* a) { return realOf(f)->pMethods->xFileControl(realOf(f), op, a); }
int cSector(sqlite3_file* f) { return realOf(f)->pMethods->xSectorSize(realOf(f)); }
int cDevice(sqlite3_file* f) { return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f)); }
int cShmMap(sqlite3_file* f, int i, int sz, int ext, void volatile** p) {
    return realOf(f)->pMethods->xShmMap(realOf(f), i, sz, ext, p);
}
int cShmLock(sqlite3_file* f, int o, int n, int fl) { return realOf(f)->pMethods->xShmLock(realOf(f), o, n, fl); }
void cShmBarrier(sqlite3_file* f) { realOf(f)->pMethods->xShmBarrier(realOf(f)); }
int cShmUnmap(sqlite3_file* f, int d) { return realOf(f)->pMethods->xShmUnmap(realOf(f), d); }

// Version 2: shared memory for WAL, no memory mapping (SQLite then reads through xRead).
const sqlite3_io_methods kMethods = {2,        cClose,      cRead,     cWrite,   cTruncate, cSync,   cSize,
                                     cLock,    cUnlock,     cCheck,    cControl, cSector,   cDevice, cShmMap,
                                     cShmLock, cShmBarrier, cShmUnmap, nullptr,  nullptr};

int vOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<CountingFile*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    const int rc = g_real->xOpen(g_real, name, file->real, flags, outFlags);
    file->base.pMethods = rc == SQLITE_OK ? &kMethods : nullptr;
    return rc;
}
int vDelete(sqlite3_vfs*, const char* n, int s) { return g_real->xDelete(g_real, n, s); }
int vAccess(sqlite3_vfs*, const char* n, int fl, int* r) { return g_real->xAccess(g_real, n, fl, r); }
int vFull(sqlite3_vfs*, const char* n, int sz, char* out) { return g_real->xFullPathname(g_real, n, sz, out); }
void* vDlOpen(sqlite3_vfs*, const char* n) { return g_real->xDlOpen(g_real, n); }
void vDlError(sqlite3_vfs*, int n, char* m) { g_real->xDlError(g_real, n, m); }
void (*vDlSym(sqlite3_vfs*, void* h, const char* s))(void) { return g_real->xDlSym(g_real, h, s); }
void vDlClose(sqlite3_vfs*, void* h) { g_real->xDlClose(g_real, h); }
int vRandom(sqlite3_vfs*, int n, char* out) { return g_real->xRandomness(g_real, n, out); }
int vSleep(sqlite3_vfs*, int us) { return g_real->xSleep(g_real, us); }
int vTime(sqlite3_vfs*, double* t) { return g_real->xCurrentTime(g_real, t); }
int vLastError(sqlite3_vfs*, int n, char* m) { return g_real->xGetLastError ? g_real->xGetLastError(g_real, n, m) : 0; }
int vTime64(sqlite3_vfs*, sqlite3_int64* t) { return g_real->xCurrentTimeInt64(g_real, t); }

class PrefStoreSync : public ::testing::Test {
protected:
    void SetUp() override {
        g_caller = std::this_thread::get_id();
        g_real = sqlite3_vfs_find(nullptr);
        ASSERT_NE(g_real, nullptr);
        vfs_ = {2,
                static_cast<int>(sizeof(CountingFile)) + g_real->szOsFile,
                g_real->mxPathname,
                nullptr,
                "counting",
                nullptr,
                vOpen,
                vDelete,
                vAccess,
                vFull,
                vDlOpen,
                vDlError,
                vDlSym,
                vDlClose,
                vRandom,
                vSleep,
                vTime,
                vLastError,
                vTime64,
                nullptr,
                nullptr,
                nullptr};
        ASSERT_EQ(sqlite3_vfs_register(&vfs_, 1), SQLITE_OK);
        std::string pattern = (fs::temp_directory_path() / "prefsync-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        takeLogLines();
    }
    void TearDown() override {
        store_.close();
        sqlite3_vfs_unregister(&vfs_);
        fs::remove_all(dir_);
    }
    /// Syncs that one commit of the given changes cost.
    int syncsFor(std::initializer_list<std::pair<const char*, int>> changes) {
        for (const auto& [key, value] : changes) store_.setInt(key, value);
        const int before = g_syncs;
        EXPECT_TRUE(store_.commit());
        return g_syncs - before;
    }

    sqlite3_vfs vfs_{};
    std::string dir_;
    PrefStore store_;
};

TEST_F(PrefStoreSync, OnlyCommitsOfDurableKeysWaitForTheDisk) {
    ASSERT_TRUE(store_.open(dir_ + "/prefs.sqlite"));
    store_.setTransient("MinutesAndSeconds");
    // The first commit after opening may checkpoint; measure steady commits.
    syncsFor({{"TotalReward", 1}});
    const uint64_t durableBefore = store_.durableCommitCount();

    for (int second = 1; second <= 5; ++second) EXPECT_EQ(syncsFor({{"MinutesAndSeconds", second}}), 0) << second;
    EXPECT_EQ(store_.durableCommitCount(), durableBefore);

    EXPECT_GE(syncsFor({{"TotalReward", 50}}), 1) << "banked coins are on the disk when commit returns";
    EXPECT_GE(syncsFor({{"MinutesAndSeconds", 7}, {"levels3", 1}}), 1) << "one durable key makes the commit durable";
    EXPECT_EQ(syncsFor({{"MinutesAndSeconds", 8}}), 0) << "and the next routine commit is cheap again";
    EXPECT_EQ(store_.durableCommitCount(), durableBefore + 2);

    // What was committed without a sync is still there for the next process.
    store_.close();
    PrefStore again;
    ASSERT_TRUE(again.open(dir_ + "/prefs.sqlite"));
    EXPECT_EQ(again.getInt("MinutesAndSeconds"), 8);
    EXPECT_EQ(again.getInt("TotalReward"), 50);
    EXPECT_EQ(again.getInt("levels3"), 1);
}

// The end-of-frame commit: the frame's thread never syncs, yet the durable change reaches the disk
// (through the worker) and every change is there for the next process.
TEST_F(PrefStoreSync, FrameCommitsLeaveTheSyncToTheWorker) {
    ASSERT_TRUE(store_.open(dir_ + "/prefs.sqlite"));
    store_.setTransient("MinutesAndSeconds");
    syncsFor({{"TotalReward", 1}});
    const int callerBefore = g_callerSyncs;
    for (int second = 1; second <= 200; ++second) {
        store_.setInt("MinutesAndSeconds", second);
        ASSERT_TRUE(store_.commitWithoutWaiting());
    }
    const uint64_t flushesBefore = store_.flushCount();
    store_.setInt("TotalReward", 75);
    store_.setInt("levels10", 1);
    ASSERT_TRUE(store_.commitWithoutWaiting());
    EXPECT_EQ(g_callerSyncs, callerBefore) << "no frame commit waits for the disk";
    store_.waitForFlushes();
    EXPECT_EQ(store_.flushCount(), flushesBefore + 1) << "the banked coins were flushed by the worker";
    EXPECT_EQ(g_callerSyncs, callerBefore);

    // A second process (the store is still open here) reads everything, as after a kill.
    const std::string path = dir_ + "/prefs.sqlite";
    EXPECT_EQ(storedValue(path, "TotalReward"), 75);
    EXPECT_EQ(storedValue(path, "levels10"), 1);
    EXPECT_EQ(storedValue(path, "MinutesAndSeconds"), 200);
}

// A scene load checkpoints the log behind the loading card; SQLite starts the log afresh, with a
// synced header, on the next write. That write belongs to the load, not to the next frame.
TEST_F(PrefStoreSync, TheFirstFrameCommitAfterACheckpointDoesNotWaitForTheDisk) {
    ASSERT_TRUE(store_.open(dir_ + "/prefs.sqlite"));
    store_.setTransient("MinutesAndSeconds");
    syncsFor({{"TotalReward", 1}});
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        for (int second = 1; second <= 5; ++second) {
            store_.setInt("MinutesAndSeconds", round * 100 + second);
            ASSERT_TRUE(store_.commitWithoutWaiting());
        }
        store_.checkpoint();
        const int callerBefore = g_callerSyncs;
        store_.setInt("MinutesAndSeconds", round * 100 + 50);
        ASSERT_TRUE(store_.commitWithoutWaiting());
        EXPECT_EQ(g_callerSyncs, callerBefore) << "the frame after the load synced the log";
    }
    store_.close();
    PrefStore again;
    ASSERT_TRUE(again.open(dir_ + "/prefs.sqlite"));
    EXPECT_EQ(again.getInt("MinutesAndSeconds"), 350);
    EXPECT_EQ(again.getInt("TotalReward"), 1);
}

// A first start: making the new store costs the opening thread no sync; the first durable commit
// still returns only with the value on the disk, and a killed process loses nothing.
TEST_F(PrefStoreSync, ANewStoreIsMadeWithoutTheOpeningThreadWaitingForTheDisk) {
    const int callerBefore = g_callerSyncs;
    ASSERT_TRUE(store_.open(dir_ + "/prefs.sqlite"));
    EXPECT_EQ(g_callerSyncs, callerBefore) << "creating the store synced on the opening thread";
    EXPECT_TRUE(fs::exists(dir_ + "/prefs.sqlite-wal"));

    store_.setTransient("MinutesAndSeconds");
    store_.setInt("MinutesAndSeconds", 3);
    ASSERT_TRUE(store_.commitWithoutWaiting());
    EXPECT_GE(syncsFor({{"TotalReward", 10}}), 1) << "a durable commit still waits for the disk";

    // As the next process after a kill reads it: the first one is still open.
    EXPECT_EQ(storedValue(dir_ + "/prefs.sqlite", "TotalReward"), 10);
    EXPECT_EQ(storedValue(dir_ + "/prefs.sqlite", "MinutesAndSeconds"), 3);

    // An existing store is opened as before, and an empty file left by a crash counts as new.
    store_.close();
    ASSERT_TRUE(store_.open(dir_ + "/prefs.sqlite"));
    EXPECT_EQ(store_.getInt("TotalReward"), 10);
    store_.close();
    fs::remove(dir_ + "/prefs.sqlite");
    { std::ofstream(dir_ + "/prefs.sqlite"); }
    const int beforeEmpty = g_callerSyncs;
    ASSERT_TRUE(store_.open(dir_ + "/prefs.sqlite"));
    EXPECT_EQ(g_callerSyncs, beforeEmpty);
    EXPECT_FALSE(store_.hasKey("TotalReward"));
    EXPECT_GE(syncsFor({{"TotalReward", 4}}), 1);
    store_.close();
    PrefStore other;
    ASSERT_TRUE(other.open(dir_ + "/prefs.sqlite"));
    EXPECT_EQ(other.getInt("TotalReward"), 4);
}

}  // namespace
}  // namespace sp
