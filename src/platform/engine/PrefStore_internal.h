// Shared by the preference store's sources: the care of its files and the thread that flushes its
// log. Nothing outside the store includes it.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "platform/engine/PrefStore.h"

namespace sp::detail {

/// What SQLite may keep beside a store's main file.
inline constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

/// errno's text.
std::string errnoText();
bool pathExists(const std::string& path);
/// mkdir -p for the folder holding path; folders we create are private to the player.
bool makeParentFolders(const std::string& path, std::string& error);
/// Syncs a file just created and written through fd (which stays open), then its folder entry and
/// its -wal's. The error text, or empty.
std::string syncNewFile(int fd, const std::string& path);
/// Creates an empty file of mode 0600 whatever the umask.
bool createPrivateFile(const std::string& path, std::string& error);
/// Now in UTC, as 20270104T131500Z.
std::string utcStamp();
/// `base`, or `base-2`, `base-3`... whichever names nothing yet (nor its -wal).
std::string freeName(const std::string& base);
/// Moves aside (or removes) a -wal or journal left beside a missing main file.
bool setCompanionsAside(const std::string& path, std::string& error);
/// Makes a writable store's -wal and -shm private and writable again.
void makeCompanionsPrivate(const std::string& path);
/// Renames the store and its companions to <path><why><stamp>; movedTo names where it went.
bool moveAside(const std::string& path, std::string& movedTo, std::string& error, const char* why = ".corrupt-");

}  // namespace sp::detail

namespace sp {

// Flushes for commitWithoutWaiting(): the worker syncs the write-ahead log through its own file
// descriptor, which is the sync a FULL commit would have made, without taking any of SQLite's locks
// (a frame's next commit never waits for it).
//
// Its first job, when given a new store's main file: that file and its folder, which the store's
// creation wrote without syncing. Every later WAL sync comes after it, and a waiting commit waits
// for it (waitFirstSync) before it syncs the log, so the log never reaches the disk ahead of the
// header that makes SQLite read it.
struct PrefStore::Flusher {
    explicit Flusher(std::string walPath, int newMainFd = -1, std::string newMainPath = {});
    ~Flusher();
    void request();
    void waitIdle();
    void waitFirstSync();
    uint64_t flushed();
    /// The first failure not yet reported, for the main thread to log (the log is not thread-safe).
    std::string takeFailure();

private:
    void run();

    std::string path_;
    int firstFd_;  // owned by the store
    std::string firstPath_;
    bool firstDone_ = true;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    uint64_t asked_ = 0, flushed_ = 0, synced_ = 0;
    bool stop_ = false;
    bool warned_ = false;  // one report per worker: a failing disk would repeat it every flush
    std::string failure_;
};

}  // namespace sp
