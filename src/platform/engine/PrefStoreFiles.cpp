// The preference store's care of its files: private creation, syncing what it created, moving a
// damaged store (or a stale log left without its store) aside, and the lock that keeps a second
// copy of the game off it.
#include "platform/engine/PrefStore_internal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/engine/Log.h"

namespace sp::detail {

std::string errnoText() { return std::strerror(errno); }

bool pathExists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// mkdir -p for the folder holding path; folders we create are private to the player.
bool makeParentFolders(const std::string& path, std::string& error) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos || slash == 0) return true;
    const std::string dir = path.substr(0, slash);
    for (size_t end = 1; end <= dir.size(); ++end) {
        if (end < dir.size() && dir[end] != '/') continue;
        if (dir[end - 1] == '/') continue;
        const std::string part = dir.substr(0, end);
        struct stat st;
        if (::stat(part.c_str(), &st) == 0) {
            if (S_ISDIR(st.st_mode)) continue;
            error = concat(part, " is not a folder");
            return false;
        }
        if (::mkdir(part.c_str(), 0700) == 0) {
            ::chmod(part.c_str(), 0700);  // the umask must not loosen or break it
        } else if (errno != EEXIST) {
            error = concat("cannot create folder ", part, ": ", errnoText());
            return false;
        }
    }
    return true;
}

// A file just created and written (through `fd`, which stays open: closing any descriptor of a
// database drops the process's SQLite locks on it), then the folder entry that names it and its
// -wal. The error text, or empty.
std::string syncNewFile(int fd, const std::string& path) {
    if (fd < 0 || ::fsync(fd) != 0) return concat(path, ": ", fd < 0 ? "not open" : errnoText());
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::string error;
    if (dir < 0 || ::fsync(dir) != 0) error = concat(folder, ": ", errnoText());
    if (dir >= 0) ::close(dir);
    return error;
}

// Created by us rather than by SQLite so the mode is 0600 whatever the umask.
bool createPrivateFile(const std::string& path, std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EEXIST) return true;
        error = concat("cannot create the file: ", errnoText());
        return false;
    }
    ::fchmod(fd, 0600);
    ::close(fd);
    return true;
}

// `base`, or `base-2`, `base-3`... whichever names nothing yet (nor its -wal).
std::string freeName(const std::string& base) {
    std::string target = base;
    for (int n = 2; pathExists(target) || pathExists(target + "-wal"); ++n) target = concat(base, '-', n);
    return target;
}

// A -wal or journal left beside a missing file belongs to some other database and must never be
// replayed into a new store; one that holds anything may be someone's last progress, so it is kept
// aside, as a damaged store is. The -shm only indexes its -wal and holds nothing of its own.
bool setCompanionsAside(const std::string& path, std::string& error) {
    for (const char* suffix : kCompanions) {
        const std::string companion = path + suffix;
        struct stat st;
        if (::lstat(companion.c_str(), &st) != 0) continue;
        if (S_ISREG(st.st_mode) && st.st_size > 0 && std::strcmp(suffix, "-shm") != 0) {
            const std::string target = freeName(concat(companion, ".orphan-", utcStamp()));
            if (::rename(companion.c_str(), target.c_str()) == 0) {
                logWarning("prefs: ", companion, " was left without its store; kept it as ", target,
                           " and started a new store");
                continue;
            }
            error = concat("cannot move the stale ", companion, " aside: ", errnoText());
            return false;
        }
        if (::unlink(companion.c_str()) != 0 && errno != ENOENT) {
            error = concat("cannot remove the stale ", companion, ": ", errnoText());
            return false;
        }
    }
    return true;
}

// SQLite copies the main file's mode to -wal/-shm, but ones left by a read-only session stay
// unwritable and would block every later write.
void makeCompanionsPrivate(const std::string& path) {
    if (::access(path.c_str(), W_OK) != 0) return;
    for (const char* suffix : {"-wal", "-shm"}) ::chmod((path + suffix).c_str(), 0600);
}

std::string utcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

bool moveAside(const std::string& path, std::string& movedTo, std::string& error, const char* why) {
    const std::string target = freeName(path + why + utcStamp());
    if (::rename(path.c_str(), target.c_str()) != 0) {
        error = concat("cannot rename it: ", errnoText());
        return false;
    }
    for (const char* suffix : kCompanions) {
        const std::string companion = path + suffix;
        if (!pathExists(companion)) continue;
        if (::rename(companion.c_str(), (target + suffix).c_str()) == 0) continue;
        if (::unlink(companion.c_str()) != 0 && errno != ENOENT) {
            error = concat("moved it to ", target, " but cannot remove ", companion, ": ", errnoText());
            return false;
        }
    }
    movedTo = target;
    return true;
}

}  // namespace sp::detail

namespace sp {

using detail::errnoText;

// The store's lock file, which keeps a second copy of the game off it, and the identity of its
// files, by which a store replaced under the game is noticed.
bool PrefStore::lock(std::string& error) {
    const std::string lockPath = path_ + ".lock";
    lockMade_ = false;
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0)
        lockMade_ = true;
    else if (errno == EEXIST)
        fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        // A folder that cannot take the lock file cannot take a writer's -wal either.
        logWarning("prefs: cannot create ", lockPath, " (", errnoText(), "); another copy of the game is not kept off ",
                   path_);
        return true;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        if (!held) logWarning("prefs: cannot lock ", lockPath, " (", errnoText(), ")");
        char pid[24] = {};
        const ssize_t n = held ? ::pread(fd, pid, sizeof pid - 1, 0) : 0;
        ::close(fd);
        if (!held) return true;
        const std::string holder = n > 0 ? std::string(pid, static_cast<size_t>(n)) : std::string();
        const bool digits = !holder.empty() &&
                            std::all_of(holder.begin(), holder.end(), [](char c) { return c >= '0' && c <= '9'; });
        error = concat(path_, " is already open in another window",
                       digits ? concat(" (process ", holder, ")") : std::string(), "; close that copy of the game first");
        return false;
    }
    // The holder's process id, for the message a second copy shows.
    const std::string pid = std::to_string(::getpid());
    // Without it only a refused copy's message lacks the number.
    [[maybe_unused]] const bool written = ::ftruncate(fd, 0) == 0 &&
                                          ::pwrite(fd, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size());
    struct stat st;
    if (::fstat(fd, &st) == 0) lockId_ = {st.st_dev, st.st_ino};
    lockFd_ = fd;
    return true;
}

void PrefStore::unlock() {
    if (lockFd_ >= 0) ::close(lockFd_);
    lockFd_ = -1;
    lockId_ = {};
}

void PrefStore::rememberIdentity() {
    struct stat st;
    storeId_ = ::stat(path_.c_str(), &st) == 0 ? FileId{st.st_dev, st.st_ino} : FileId{};
    walId_ = ::stat((path_ + "-wal").c_str(), &st) == 0 ? FileId{st.st_dev, st.st_ino} : FileId{};
}

bool PrefStore::storeGone() const {
    struct stat st;
    if (::stat(path_.c_str(), &st) != 0) return errno == ENOENT;
    return FileId{st.st_dev, st.st_ino} != storeId_;
}

}  // namespace sp
