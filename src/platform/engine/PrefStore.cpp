#include "platform/engine/PrefStore.h"

#include "platform/engine/Log.h"
#include "platform/engine/PrefStore_internal.h"

#include <SDL.h>
#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace sp {

using detail::createPrivateFile;
using detail::errnoText;
using detail::makeCompanionsPrivate;
using detail::makeParentFolders;
using detail::moveAside;
using detail::pathExists;
using detail::setCompanionsAside;
using detail::syncNewFile;

namespace {

// While commits keep failing the connection is rebuilt this often (about once a second at 60 fps),
// so a store that became writable again is picked up without restarting the game.
constexpr uint32_t kReconnectEvery = 30;
// A frame must not stall long on another process holding the write lock; a busy commit just retries.
constexpr int kBusyTimeoutMs = 200;

// IF NOT EXISTS: two copies of the game started at once on a new store must both get it.
constexpr const char* kCreateTable = "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)";

std::string fileUri(const std::string& path, const char* query) {
    static const char* const hex = "0123456789ABCDEF";
    std::string uri = path.starts_with('/') ? "file://" : "file:";
    for (const unsigned char c : path) {
        if (c == '%' || c == '?' || c == '#' || c <= ' ' || c >= 0x7f) {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri + "?" + query;
}

// Keys are arbitrary bytes; log lines must stay one readable line.
std::string printable(const std::string& text) {
    static const char* const hex = "0123456789abcdef";
    std::string out;
    for (const unsigned char c : text.substr(0, 60)) {
        if (c >= ' ' && c < 0x7f && c != '\\') {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return text.size() > 60 ? out + "..." : out;
}

// What SQLite reports over several lines (an integrity check's findings) as one log line.
std::string oneLine(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\n') {
            if (!out.empty() && !out.ends_with("; ")) out += "; ";
        } else {
            out += c == '\r' || c == '\t' ? ' ' : c;
        }
    }
    while (out.ends_with("; ") || out.ends_with(' ')) out.pop_back();
    return out;
}

int primary(int rc) { return rc & 0xff; }
// A write that failed for want of space (SQLite may report it as an I/O error, or as a read-only
// store when the space ran out while it created the -wal or -shm).
bool isDiskFull(int rc, int systemErrno) {
    return primary(rc) == SQLITE_FULL || systemErrno == ENOSPC || systemErrno == EDQUOT;
}
constexpr const char* kDiskFull = "the disk is full";
bool isDamage(int rc) {
    return primary(rc) == SQLITE_NOTADB || primary(rc) == SQLITE_CORRUPT || primary(rc) == SQLITE_FORMAT;
}
// Errors that a read-only connection may get around.
bool isAccessProblem(int rc) {
    const int p = primary(rc);
    return p == SQLITE_READONLY || p == SQLITE_CANTOPEN || p == SQLITE_PERM || p == SQLITE_IOERR || p == SQLITE_AUTH;
}

// Steps a one-column query to its first row; rc is SQLITE_ROW with the text, SQLITE_DONE without.
int queryText(sqlite3* db, const char* sql, std::string& text) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        const unsigned char* value = rc == SQLITE_ROW ? sqlite3_column_text(stmt, 0) : nullptr;
        text = value ? reinterpret_cast<const char*>(value) : "";
    }
    sqlite3_finalize(stmt);
    return rc;
}

bool execute(sqlite3* db, const char* sql, std::string& error) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    error = sqlite3_errmsg(db);
    return false;
}

/// Reads a stored value as int32; false when it had to be clamped or was not an integer at all.
bool readInt32(sqlite3_stmt* stmt, int column, int& out) {
    switch (sqlite3_column_type(stmt, column)) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 v = sqlite3_column_int64(stmt, column);
            out = static_cast<int>(std::clamp<sqlite3_int64>(v, INT_MIN, INT_MAX));
            return v == out;
        }
        case SQLITE_FLOAT: {
            const double v = sqlite3_column_double(stmt, column);
            out = std::isnan(v) ? 0 : static_cast<int>(std::clamp(std::trunc(v), double(INT_MIN), double(INT_MAX)));
            return false;
        }
        default: out = 0; return false;
    }
}

enum class Schema { Ours, Empty, Foreign };

// "Foreign" covers a prefs table we could not write through, and a database holding other things.
Schema inspectSchema(sqlite3* db, std::string& error) {
    std::string type;
    int rc = queryText(db, "SELECT type FROM sqlite_master WHERE lower(name) = 'prefs'", type);
    if (rc == SQLITE_DONE) {
        std::string count;
        queryText(db, "SELECT count(*) FROM sqlite_master", count);
        if (count == "0") return Schema::Empty;
        error = "it holds no prefs table";
        return Schema::Foreign;
    }
    if (type != "table") {
        error = concat("its prefs entry is a ", type, ", not a table");
        return Schema::Foreign;
    }
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &stmt, nullptr);
    int columns = 0;
    bool keyOk = false, valueOk = false;
    while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
        ++columns;
        const auto text = [&](int i) {
            const unsigned char* t = sqlite3_column_text(stmt, i);
            return t ? reinterpret_cast<const char*>(t) : "";
        };
        const std::string name = text(1), declared = text(2);
        const bool primaryKey = sqlite3_column_int(stmt, 5) == 1;
        if (strcasecmp(name.c_str(), "key") == 0) keyOk = strcasecmp(declared.c_str(), "TEXT") == 0 && primaryKey;
        if (strcasecmp(name.c_str(), "value") == 0) valueOk = strcasecmp(declared.c_str(), "INTEGER") == 0;
    }
    sqlite3_finalize(stmt);
    if (columns != 2 || !keyOk || !valueOk) {
        error = "its prefs table does not have the columns key TEXT PRIMARY KEY, value INTEGER";
        return Schema::Foreign;
    }
    // Anything beside the table and its key index (a trigger, a view, another table or index) can
    // change or block what a write does, so such a file is not ours to write through.
    stmt = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT type, name FROM sqlite_master WHERE NOT ((type = 'table' AND lower(name) = 'prefs') "
                       "OR (type = 'index' AND lower(name) = 'sqlite_autoindex_prefs_1'))",
                       -1, &stmt, nullptr);
    if (!stmt) {
        error = concat("cannot list what it holds: ", sqlite3_errmsg(db));
        return Schema::Foreign;
    }
    const int rc2 = sqlite3_step(stmt);
    if (rc2 == SQLITE_ROW) {
        const auto text = [&](int i) {
            const unsigned char* t = sqlite3_column_text(stmt, i);
            return printable(t ? reinterpret_cast<const char*>(t) : "");
        };
        error = concat("it holds more than the prefs table (", text(0), " '", text(1), "')");
    } else if (rc2 != SQLITE_DONE) {
        error = concat("cannot list what it holds: ", sqlite3_errmsg(db));
    }
    sqlite3_finalize(stmt);
    return rc2 == SQLITE_DONE ? Schema::Ours : Schema::Foreign;
}

}  // namespace

struct PrefStore::Db {
    sqlite3* handle = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    bool wal = false;
    int logPages = 0;  // in the write-ahead log, as of the last commit
    bool openedReadOnlyForWantOfSpace = false;

    ~Db() {
        for (sqlite3_stmt* stmt : {begin, upsert, commit, rollback}) sqlite3_finalize(stmt);
        sqlite3_close_v2(handle);
    }
    std::string message() const { return handle ? sqlite3_errmsg(handle) : "out of memory"; }
    /// The last failure as the player should read it.
    std::string failure() const {
        if (!handle) return message();
        if (isDiskFull(sqlite3_extended_errcode(handle), sqlite3_system_errno(handle)) ||
            (openedReadOnlyForWantOfSpace && primary(sqlite3_errcode(handle)) == SQLITE_READONLY))
            return concat(kDiskFull, " (", message(), ")");
        return message();
    }
    bool writable() const { return sqlite3_db_readonly(handle, "main") == 0; }

    bool prepareStatements(std::string& error) {
        if (rollback) return true;
        const auto prepare = [&](const char* sql, sqlite3_stmt*& stmt) {
            return sqlite3_prepare_v3(handle, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) == SQLITE_OK;
        };
        if (prepare("BEGIN IMMEDIATE", begin) &&
            prepare("INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                    "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                    upsert) &&
            prepare("COMMIT", commit) && prepare("ROLLBACK", rollback))
            return true;
        error = message();
        for (sqlite3_stmt** stmt : {&begin, &upsert, &commit, &rollback}) {
            sqlite3_finalize(*stmt);
            *stmt = nullptr;
        }
        return false;
    }

    /// Sets the journal up and creates the table in a new file; false (damaged) for a foreign database.
    /// `fresh` (an empty file we just made, holding nothing): in WAL mode the header and table are
    /// written without syncs, and the caller has them synced off this thread before any commit
    /// that must be durable (see Flusher). Losing them to a power cut loses no value.
    bool prepareSchema(std::string& error, bool& damaged, bool& hasTable, bool fresh = false) {
        const Schema schema = inspectSchema(handle, error);
        damaged = schema == Schema::Foreign;
        hasTable = schema == Schema::Ours;
        if (damaged) return false;
        if (writable()) {
            std::string mode;
            if (fresh) execute(handle, "PRAGMA synchronous=OFF", error);
            queryText(handle, "PRAGMA journal_mode=WAL", mode);
            if (mode != "wal") logWarning("prefs: the store runs in journal mode '", mode, "', not WAL");
            if (fresh && mode != "wal" && !execute(handle, "PRAGMA synchronous=FULL", error)) return false;
            if (!hasTable) {
                if (!execute(handle, kCreateTable, error)) return false;
                hasTable = true;
            }
        }
        // In WAL mode a NORMAL commit is atomic and survives a killed process (the OS holds the
        // written log); only a power cut can drop it. So routine commits skip the fsyncs and a commit
        // holding anything but transient keys asks for FULL (see writeDirty). Other journal modes
        // could tear on power loss with NORMAL, so they stay FULL throughout.
        std::string mode;
        queryText(handle, "PRAGMA journal_mode", mode);
        wal = mode == "wal";
        // Our hook replaces SQLite's automatic checkpoint, which would sync in the middle of a frame:
        // checkpoint() runs at scene loads instead.
        if (wal)
            sqlite3_wal_hook(
                handle,
                [](void* self, sqlite3*, const char*, int pages) {
                    static_cast<Db*>(self)->logPages = pages;
                    return SQLITE_OK;
                },
                this);
        return execute(handle, wal ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL", error);
    }

    // Tries a normal connection first, then read-only ones: a WAL store in a read-only folder can
    // only be read without its -shm when nobody can be writing it (no -wal exists).
    static std::unique_ptr<Db> connect(const std::string& path, std::string& error, int& rc) {
        struct Attempt {
            std::string name;
            int flags;
        };
        std::vector<Attempt> attempts{{path, SQLITE_OPEN_READWRITE},
                                      {fileUri(path, "mode=ro"), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI}};
        if (!pathExists(path + "-wal"))
            attempts.push_back({fileUri(path, "immutable=1"), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI});
        bool noSpace = false;
        for (const Attempt& attempt : attempts) {
            auto db = std::make_unique<Db>();
            rc = sqlite3_open_v2(attempt.name.c_str(), &db->handle, attempt.flags, nullptr);
            if (rc == SQLITE_OK) {
                sqlite3_busy_timeout(db->handle, kBusyTimeoutMs);
                // The file may come from anywhere: its schema must not get to call SQL functions.
                sqlite3_db_config(db->handle, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
                std::string count;
                rc = queryText(db->handle, "SELECT count(*) FROM sqlite_master", count);
                if (rc == SQLITE_ROW) {
                    db->openedReadOnlyForWantOfSpace = noSpace;
                    return db;
                }
            }
            error = db->failure();
            noSpace = noSpace || (db->handle && isDiskFull(rc, sqlite3_system_errno(db->handle)));
            if (!isAccessProblem(rc)) break;
        }
        return nullptr;
    }
};


namespace {
// Pages in the log past which a frame's commit checkpoints anyway (and syncs); far beyond what a
// mission writes, so in play the checkpoint waits for the next scene load.
constexpr int kMaxLogPages = 8000;
}  // namespace

PrefStore::PrefStore() = default;
PrefStore::~PrefStore() { close(); }

void PrefStore::stopFlusher() { flusher_.reset(); }

void PrefStore::closeDb() {
    stopFlusher();
    db_.reset();
    // Only now: closing it while SQLite's connection was open would have dropped its locks.
    if (newFileFd_ >= 0) ::close(newFileFd_);
    newFileFd_ = -1;
}

void PrefStore::waitForFlushes() {
    if (flusher_) flusher_->waitIdle();
}

uint64_t PrefStore::flushCount() const { return flusher_ ? flusher_->flushed() : 0; }

void PrefStore::checkpoint() {
    if (!db_ || !db_->wal || db_->logPages == 0) return;
    if (sqlite3_wal_checkpoint_v2(db_->handle, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) != SQLITE_OK) return;
    db_->logPages = 0;
    // SQLite starts a checkpointed log afresh on the next write and syncs the new header there. One
    // write of an unchanged header field makes that happen now, behind the loading card, and not in
    // the next frame's commit.
    std::string version, error;
    if (queryText(db_->handle, "PRAGMA user_version", version) == SQLITE_ROW)
        execute(db_->handle, ("PRAGMA user_version=" + version).c_str(), error);
}

std::string PrefStore::defaultPath() {
    std::string dir;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Set but empty means unset; SDL would take it as the root folder.
    const bool xdgEmpty = xdg && !*xdg;
    if (char* sdlDir = xdgEmpty ? nullptr : SDL_GetPrefPath("Strikepoint", "strikepoint")) {
        dir = sdlDir;
        SDL_free(sdlDir);
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) {
            const passwd* user = ::getpwuid(::getuid());
            home = user ? user->pw_dir : nullptr;
        }
        if (xdg && *xdg)
            dir = concat(xdg, "/Strikepoint/strikepoint/");
        else if (home && *home)
            dir = concat(home, "/.local/share/Strikepoint/strikepoint/");
        else
            dir = "./";
        // The same folder SDL would pick, so progress is found either way.
        if (!xdgEmpty) logWarning("prefs: SDL gave no per-user folder (", SDL_GetError(), "); using ", dir);
    }
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir + "prefs.sqlite";
}

bool PrefStore::open(const std::string& path) { return open(path, OpenOptions{}) == OpenResult::Opened; }

namespace {

// What can still be read from a damaged store's prefs table.
struct Salvage {
    std::vector<std::pair<std::string, int>> kept;
    int dropped = 0;
    std::string droppedKeys;  // the first few, for the log
};

Salvage readSalvage(const std::string& path, const std::function<bool(const std::string&, int)>& keep) {
    Salvage out;
    sqlite3* db = nullptr;
    std::string type;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        if (queryText(db, "SELECT type FROM sqlite_master WHERE lower(name) = 'prefs'", type) == SQLITE_ROW &&
            type == "table")
            sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &stmt, nullptr);
    }
    // A damaged table reads until its first bad page: what came before is kept.
    while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
        const unsigned char* keyText = sqlite3_column_text(stmt, 0);
        const std::string key = keyText
                                    ? std::string(reinterpret_cast<const char*>(keyText), sqlite3_column_bytes(stmt, 0))
                                    : "";
        int value = 0;
        if (keyText && readInt32(stmt, 1, value) && (!keep || keep(key, value))) {
            out.kept.emplace_back(key, value);
            continue;
        }
        if (++out.dropped <= 3) out.droppedKeys += concat(out.dropped > 1 ? ", " : "", "'", printable(key), "'");
    }
    sqlite3_finalize(stmt);
    sqlite3_close_v2(db);
    return out;
}

// A file named by the player is only written when it is a store: an SQLite database with a prefs
// table, an empty one, or an empty file. Reads it without writing; empty when it may be used.
std::string whyNotAStore(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return {};
    if (!S_ISREG(st.st_mode)) return "it is not a regular file";
    if (st.st_size == 0) return {};
    char header[16] = {};
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};  // the usual open reports it
    const ssize_t n = ::read(fd, header, sizeof header);
    ::close(fd);
    if (n != static_cast<ssize_t>(sizeof header) || std::memcmp(header, "SQLite format 3", 16) != 0)
        return "it is not an SQLite database";
    sqlite3* db = nullptr;
    std::string why;
    // Without a -wal the file alone is the database: read as immutable, SQLite creates no companions.
    const char* query = pathExists(path + "-wal") ? "mode=ro" : "immutable=1";
    if (sqlite3_open_v2(fileUri(path, query).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
        SQLITE_OK) {
        std::string tables, all;
        const int rc = queryText(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND lower(name) = 'prefs'",
                                 tables);
        queryText(db, "SELECT count(*) FROM sqlite_master", all);
        if (rc == SQLITE_ROW && tables == "0" && all != "0")
            why = "it is an SQLite database without a prefs table";
        else if (isDamage(rc))
            why = concat("it cannot be read as a database (", sqlite3_errmsg(db), ")");
    }
    sqlite3_close_v2(db);
    return why;
}

}  // namespace

PrefStore::OpenResult PrefStore::open(const std::string& path, const OpenOptions& options) {
    close();
    path_ = path;
    refusal_.clear();
    transactions_ = 0;
    durableCommits_ = 0;
    const auto refuse = [&](OpenResult result, std::string why) {
        refusal_ = std::move(why);
        logError("prefs: ", refusal_);
        unlock();
        openMemoryDb();
        return result;
    };
    std::string error;
    if (path.empty()) {
        error = "no path given";
    } else if (makeParentFolders(path, error)) {
        if (!lock(error)) return refuse(OpenResult::InUse, error);
        if (options.refuseForeign)
            if (const std::string why = whyNotAStore(path); !why.empty()) {
                // Nothing of ours stays beside a file that is someone else's.
                if (lockMade_) ::unlink((path_ + ".lock").c_str());
                return refuse(OpenResult::NotAStore,
                              concat(path, " is not a preference store (", why, "); it was left as it is"));
            }
        bool damaged = false;
        if (openFileDb(error, damaged)) return OpenResult::Opened;
        if (damaged) {
            const Salvage found = readSalvage(path, options.keep);
            std::string movedTo, moveError;
            if (!moveAside(path, movedTo, moveError)) {
                logError("prefs: ", path, " is damaged (", error, ") and could not be moved aside (", moveError,
                         "); keeping preferences in memory only this run");
                unlock();
                openMemoryDb();
                return OpenResult::MemoryOnly;
            }
            const std::string damage = error;
            if (openFileDb(error, damaged)) {
                for (const auto& [key, value] : found.kept) setInt(key, value);
                if (found.kept.empty())
                    logError("prefs: ", path, " is damaged (", damage, "); moved it to ", movedTo,
                             " and started with empty preferences");
                else
                    logError("prefs: ", path, " is damaged (", damage, "); moved it to ", movedTo, " and carried its ",
                             found.kept.size(), " readable value(s) into a new store",
                             found.dropped ? concat(", dropping ", found.dropped, " unknown or invalid (",
                                                    found.droppedKeys, found.dropped > 3 ? ", ..." : "", ")")
                                           : std::string());
                commit();
                return OpenResult::Opened;
            }
        }
    }
    logError("prefs: cannot use ", path, ": ", error, "; keeping preferences in memory only this run");
    unlock();
    openMemoryDb();
    return OpenResult::MemoryOnly;
}

bool PrefStore::openFileDb(std::string& error, bool& damaged) {
    damaged = false;
    bool fresh = false;  // empty: nothing in it can be lost
    struct stat st;
    if (::stat(path_.c_str(), &st) != 0) {
        if (errno != ENOENT) {
            error = errnoText();
            return false;
        }
        if (!setCompanionsAside(path_, error) || !createPrivateFile(path_, error)) return false;
        fresh = true;
    } else if (!S_ISREG(st.st_mode)) {
        error = "it is not a regular file";
        return false;
    } else if (::access(path_.c_str(), R_OK) != 0) {
        error = concat("cannot read it: ", errnoText());
        return false;
    } else if (st.st_size == 0) {
        // What a crash between creating the file and the first commit leaves; nothing was in it.
        logInfo("prefs: ", path_, " is empty; starting it as a new store");
        fresh = !pathExists(path_ + "-wal");
    }
    makeCompanionsPrivate(path_);

    int rc = SQLITE_OK;
    std::unique_ptr<Db> db = Db::connect(path_, error, rc);
    if (!db) {
        damaged = isDamage(rc);
        return false;
    }
    std::string result;
    rc = queryText(db->handle, "PRAGMA integrity_check", result);
    if (rc != SQLITE_ROW || result != "ok") {
        damaged = rc == SQLITE_ROW || isDamage(rc);
        error = rc == SQLITE_ROW ? concat("integrity check: ", oneLine(result)) : db->message();
        return false;
    }
    bool hasTable = false;
    fresh = fresh && db->writable();
    if (!db->prepareSchema(error, damaged, hasTable, fresh)) return false;
    makeCompanionsPrivate(path_);  // SQLite creates them on the first read
    if (fresh && db->wal) {
        // A first start must not wait for the disk (~20 ms for a new file's first sync).
        newFileFd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        try {
            flusher_ = std::make_unique<Flusher>(path_ + "-wal", newFileFd_, path_);
        } catch (const std::system_error&) {
            if (const std::string failed = syncNewFile(newFileFd_, path_); !failed.empty())
                logWarning("prefs: cannot sync the new store (", failed, ")");
        }
    }
    db_ = std::move(db);
    if (hasTable && !loadValues(error, damaged)) {
        closeDb();
        values_.clear();
        ++changes_;
        return false;
    }
    persistent_ = true;
    rememberIdentity();
    return true;
}

bool PrefStore::loadValues(std::string& error, bool& damaged) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_->handle, "SELECT key, value FROM prefs", -1, &stmt, nullptr);
    int odd = 0;
    std::string firstOdd;
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(stmt);
        if (rc != SQLITE_ROW) break;
        const unsigned char* keyText = sqlite3_column_text(stmt, 0);
        if (!keyText) {
            if (odd++ == 0) firstOdd = "a row without a key";
            continue;
        }
        std::string key(reinterpret_cast<const char*>(keyText), sqlite3_column_bytes(stmt, 0));
        int value = 0;
        if (!readInt32(stmt, 1, value) && odd++ == 0) {
            const unsigned char* raw = sqlite3_column_text(stmt, 1);
            firstOdd = concat("'", printable(key), "' = ", raw ? printable(reinterpret_cast<const char*>(raw)) : "NULL",
                              " read as ", value);
        }
        values_[std::move(key)] = value;
        ++changes_;
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        error = db_->message();
        damaged = isDamage(rc);
        return false;
    }
    if (odd > 0)
        logWarning("prefs: ", odd, " stored value(s) in ", path_, " were not 32-bit integers and read clamped (",
                   firstOdd, ")");
    return true;
}

void PrefStore::openMemoryDb() {
    persistent_ = false;
    auto db = std::make_unique<Db>();
    std::string error;
    if (sqlite3_open_v2(":memory:", &db->handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK ||
        !execute(db->handle, kCreateTable, error)) {
        logError("prefs: cannot even start an in-memory store: ", db->message());
        return;
    }
    db_ = std::move(db);
}

void PrefStore::openInMemory() {
    close();
    path_.clear();
    transactions_ = 0;
    durableCommits_ = 0;
    openMemoryDb();
}

int PrefStore::getInt(const std::string& key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

void PrefStore::setInt(const std::string& key, int value) {
    const auto [it, inserted] = values_.try_emplace(key, value);
    if (!inserted) {
        if (it->second == value) return;
        it->second = value;
    }
    ++changes_;
    dirty_.insert(key);
}

bool PrefStore::hasKey(const std::string& key) const { return values_.contains(key); }

std::optional<int> PrefStore::findInt(const std::string& key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

bool PrefStore::commit() { return commitImpl(true); }

bool PrefStore::commitWithoutWaiting() { return commitImpl(false); }

bool PrefStore::commitImpl(bool waitForDisk) {
    if (dirty_.empty()) return true;
    // Checked only when there is something to write: a stat per saving frame, none per idle one.
    const bool retryNow = !commitFailing_ || ++failedCommits_ % kReconnectEvery == 0;
    std::string error = "the store is not open";
    if (persistent_ && retryNow) {
        if (storeGone())
            restartStore(error);
        else if (commitFailing_)
            reconnect();
    }
    // Only a file in WAL mode can take a commit now and the sync later.
    if (!waitForDisk && !(db_ && db_->wal && persistent_)) waitForDisk = true;
    if (!waitForDisk && !flusher_) {
        try {
            flusher_ = std::make_unique<Flusher>(path_ + "-wal");
        } catch (const std::system_error&) {
            waitForDisk = true;
        }
    }
    bool durable = false;
    if (db_ && writeDirty(error, waitForDisk, durable)) {
        ++transactions_;
        dirty_.clear();
        if (!waitForDisk && durable) flusher_->request();
        if (db_->logPages > kMaxLogPages) checkpoint();
        if (flusher_)
            if (std::string failed = flusher_->takeFailure(); !failed.empty())
                logWarning("prefs: background flush of ", path_, " failed (", failed, "); the next commit retries");
        if (commitFailing_) logInfo("prefs: saving to ", path_, " works again");
        commitFailing_ = false;
        return true;
    }
    if (!commitFailing_) {
        logError("prefs: cannot save ", dirty_.size(), " changed value(s)", persistent_ ? " to " : "", path_, ": ", error,
                 "; keeping them in memory and retrying");
        commitFailing_ = true;
        failedCommits_ = 0;
    }
    return false;
}

bool PrefStore::writeDirty(std::string& error, bool waitForDisk, bool& durable) {
    if (!db_->prepareStatements(error)) return false;
    const auto run = [&](sqlite3_stmt* stmt) {
        const int rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE) error = db_->failure();
        sqlite3_reset(stmt);
        return rc == SQLITE_DONE;
    };
    // One durable key makes the whole commit durable; the fsync then also covers earlier routine ones.
    for (const std::string& key : dirty_) durable = durable || !transient_.contains(key);
    const bool fullSync = durable && db_->wal && waitForDisk;
    if (fullSync && flusher_) flusher_->waitFirstSync();
    if (fullSync && !execute(db_->handle, "PRAGMA synchronous=FULL", error)) return false;
    bool ok = run(db_->begin);
    for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) {
        sqlite3_bind_text(db_->upsert, 1, it->data(), static_cast<int>(it->size()), SQLITE_STATIC);
        sqlite3_bind_int(db_->upsert, 2, getInt(*it));
        ok = run(db_->upsert);
        sqlite3_clear_bindings(db_->upsert);
    }
    ok = ok && run(db_->commit);
    if (!ok && !sqlite3_get_autocommit(db_->handle)) {
        sqlite3_step(db_->rollback);
        sqlite3_reset(db_->rollback);
    }
    if (fullSync) {
        std::string ignored;
        execute(db_->handle, "PRAGMA synchronous=NORMAL", ignored);
    }
    if (ok && durable) ++durableCommits_;
    return ok;
}

void PrefStore::reconnect() {
    closeDb();
    std::string error;
    makeCompanionsPrivate(path_);
    int rc = SQLITE_OK;
    std::unique_ptr<Db> db = Db::connect(path_, error, rc);
    bool damaged = false, hasTable = false;
    if (!db || !db->prepareSchema(error, damaged, hasTable)) return;
    db_ = std::move(db);
}

void PrefStore::restartStore(std::string& error) {
    const bool replaced = pathExists(path_);
    if (db_) {
        // On close SQLite deletes the -wal and -shm by name, which may be a new store's by now.
        int persist = 1;
        sqlite3_file_control(db_->handle, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
    }
    closeDb();
    // What our connection leaves behind is superseded by the values in memory.
    struct stat st;
    if (walId_ != FileId{} && ::stat((path_ + "-wal").c_str(), &st) == 0 && FileId{st.st_dev, st.st_ino} == walId_)
        ::unlink((path_ + "-wal").c_str());
    ::unlink((path_ + "-shm").c_str());
    std::string keptAs;
    bool damaged = false;
    const bool started = makeParentFolders(path_, error) &&
                         (!replaced || moveAside(path_, keptAs, error, ".replaced-")) && openFileDb(error, damaged);
    if (started) {
        // Everything in memory has to be written again.
        for (const auto& entry : values_) dirty_.insert(entry.first);
        if (lockFd_ >= 0 && ::stat((path_ + ".lock").c_str(), &st) != 0) {
            // The folder went with the store: the lock must be found where the next copy looks.
            unlock();
            std::string ignored;
            lock(ignored);
        }
    }
    const char* what = replaced ? " was replaced by another file" : " was deleted";
    if (started)
        logWarning("prefs: ", path_, what, " while the game ran", replaced ? concat(" (kept it as ", keptAs, ")") : "",
                   "; writing every value to a new store there");
    else
        error = concat(path_, what, " while the game ran and no new store can be started there (", error, ")");
}

void PrefStore::close() {
    if (db_ || !dirty_.empty()) commit();
    stopFlusher();
    if (!dirty_.empty())
        logError("prefs: ", dirty_.size(), " changed value(s) could not be saved", persistent_ ? " to " : "", path_,
                 " and are lost");
    closeDb();
    unlock();
    values_.clear();
    ++changes_;
    dirty_.clear();
    persistent_ = false;
    commitFailing_ = false;
    failedCommits_ = 0;
    storeId_ = walId_ = {};
}

bool PrefStore::persistent() const { return persistent_; }

bool PrefStore::readOnly() const { return persistent_ && db_ && !db_->writable(); }

std::map<std::string, int> PrefStore::snapshot() const { return {values_.begin(), values_.end()}; }

}  // namespace sp
