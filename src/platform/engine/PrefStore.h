// The player's progress and settings (coins, owned guns, unlocked levels, options) as 32-bit
// integers under text keys, kept in one SQLite file: prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL).
// Every value lives in memory; the file is touched only by open(), commit() and close().
// Not thread-safe: use it from the main thread.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace sp {

class PrefStore {
public:
    PrefStore();
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    /// `<per-user data folder>/prefs.sqlite`; the folder may not exist yet.
    static std::string defaultPath();

    enum class OpenResult {
        Opened,      ///< on the file
        MemoryOnly,  ///< the file could not be used; changes are kept in memory this run
        InUse,       ///< another process has the store open; nothing was touched
        NotAStore,   ///< refuseForeign: the file is not a store; nothing was touched
    };
    struct OpenOptions {
        /// A file at the path that is not a store (not SQLite, or without a prefs table) is refused
        /// and left as it is, instead of being moved aside: for a path the player named.
        bool refuseForeign = false;
        /// Which rows of a damaged store are worth carrying into the new one: the caller's known keys
        /// and their ranges. Unset keeps every 32-bit value.
        std::function<bool(const std::string& key, int value)> keep;
    };

    /// Opens (or creates) the store at path; never throws. Returns false when it fell back to memory only.
    /// A damaged file is moved aside as `<path>.corrupt-<UTC time>` and an empty store starts in its
    /// place, holding what could still be read from its prefs table.
    bool open(const std::string& path);
    /// open() with options. One process writes a store: while another holds `<path>.lock` the store
    /// is refused (InUse). Any refusal leaves the store in memory only, with the reason in refusal().
    OpenResult open(const std::string& path, const OpenOptions& options);
    /// Why the last open() refused the file (InUse, NotAStore), as one sentence; empty otherwise.
    const std::string& refusal() const { return refusal_; }
    /// For tests: no file at all; commits still run as real (in-memory) transactions.
    void openInMemory();

    /// Never touches the disk. A missing key reads 0.
    int getInt(const std::string& key) const;
    /// Setting the value a key already holds costs nothing; anything else waits for commit().
    void setInt(const std::string& key, int value);
    bool hasKey(const std::string& key) const;
    /// The value of key if it has one: hasKey and getInt in one look-up.
    std::optional<int> findInt(const std::string& key) const;

    /// Writes the changed values in one transaction; called at the end of every frame and on quit.
    /// Returns true when nothing was left unsaved. On failure the changes stay pending and are retried
    /// by later commits; only the first failure in a row is logged.
    bool commit();
    /// The end-of-frame commit: commit() without waiting for the disk. The changes are in the store's
    /// log when it returns, so a killed process loses nothing; a durable change is then flushed to the
    /// disk by a worker thread, so only a power cut in those few milliseconds could drop it. Stores
    /// without a write-ahead log, or where no worker can be had, fall back to commit().
    bool commitWithoutWaiting();
    /// Returns once every flush asked for by commitWithoutWaiting() has reached the disk.
    void waitForFlushes();
    /// Flushes the worker has completed since the store was opened.
    uint64_t flushCount() const;
    /// Copies the write-ahead log into the main file (syncing both): for a loading screen, since
    /// commits never do it on their own below a very long log.
    void checkpoint();
    /// Commits what is pending, then closes. The values are dropped from memory.
    void close();

    /// Grows with every change of a value in memory (a set, a load, a close): what is read from the
    /// store is unchanged while this is.
    uint64_t changeCount() const { return changes_; }
    /// True while changes wait for commit().
    bool dirty() const { return !dirty_.empty(); }
    /// The path given to open(); empty after openInMemory().
    const std::string& path() const { return path_; }
    /// True when committed values reach a file (false in memory-only mode or when closed).
    bool persistent() const;
    /// True when the file could only be opened for reading (commits fail until that changes).
    bool readOnly() const;

    /// All values, sorted by key; for the developer overlay and state hashes.
    std::map<std::string, int> snapshot() const;
    /// Transactions actually written since the last open.
    uint64_t transactionCount() const { return transactions_; }

    /// Marks a key whose changes need not survive a power cut (a running clock, say): a commit of
    /// only such keys does not wait for the disk. Every other key is durable: the commit that holds
    /// it returns only once the disk has it. A killed process loses neither kind.
    void setTransient(const std::string& key) { transient_.insert(key); }
    /// Commits since the last open that held at least one durable key.
    uint64_t durableCommitCount() const { return durableCommits_; }

private:
    struct Db;
    struct Flusher;

    bool openFileDb(std::string& error, bool& damaged);
    void openMemoryDb();
    bool loadValues(std::string& error, bool& damaged);
    bool commitImpl(bool waitForDisk);
    bool writeDirty(std::string& error, bool waitForDisk, bool& durable);
    void stopFlusher();
    /// Stops the flusher and closes the connection (and the new file's descriptor, after it).
    void closeDb();
    void reconnect();
    bool lock(std::string& error);
    void unlock();
    void rememberIdentity();
    /// True when the file at path_ is no longer the one the connection writes (deleted or replaced).
    bool storeGone() const;
    /// Starts a new store at path_ with every value pending, the replacement (if any) kept aside.
    void restartStore(std::string& error);

    struct FileId {
        dev_t dev = 0;
        ino_t ino = 0;
        bool operator==(const FileId&) const = default;
    };

    std::unique_ptr<Db> db_;
    std::unique_ptr<Flusher> flusher_;
    int newFileFd_ = -1;     // a store created by this open: the flusher syncs it once
    int lockFd_ = -1;        // holds the flock on <path>.lock while the store is open
    bool lockMade_ = false;  // this open made the lock file, so a refusal takes it away again
    FileId storeId_, walId_, lockId_;
    std::string refusal_;
    std::string path_;
    bool persistent_ = false;
    std::unordered_map<std::string, int> values_;
    std::unordered_set<std::string> dirty_;
    uint64_t transactions_ = 0;
    uint64_t changes_ = 0;
    uint64_t durableCommits_ = 0;
    std::unordered_set<std::string> transient_;
    bool commitFailing_ = false;
    uint32_t failedCommits_ = 0;
};

}  // namespace sp
