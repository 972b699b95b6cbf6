// The preference store's flusher thread: syncs the write-ahead log off the game thread.
#include "platform/engine/PrefStore_internal.h"

#include <fcntl.h>
#include <unistd.h>

#include <utility>

namespace sp {

using detail::errnoText;
using detail::syncNewFile;

PrefStore::Flusher::Flusher(std::string walPath, int newMainFd, std::string newMainPath)
    : path_(std::move(walPath)), firstFd_(newMainFd), firstPath_(std::move(newMainPath)) {
    firstDone_ = firstPath_.empty();
    thread_ = std::thread([this] { run(); });
}

PrefStore::Flusher::~Flusher() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void PrefStore::Flusher::request() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++asked_;
    }
    wake_.notify_all();
}

void PrefStore::Flusher::waitIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    const uint64_t target = asked_;
    done_.wait(lock, [&] { return flushed_ >= target && firstDone_; });
}

void PrefStore::Flusher::waitFirstSync() {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [&] { return firstDone_; });
}

uint64_t PrefStore::Flusher::flushed() {
    std::lock_guard<std::mutex> lock(mutex_);
    return synced_;
}

std::string PrefStore::Flusher::takeFailure() {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(failure_, std::string());
}

void PrefStore::Flusher::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!firstDone_) {
        lock.unlock();
        const std::string error = syncNewFile(firstFd_, firstPath_);
        lock.lock();
        if (!error.empty() && !warned_ && (warned_ = true)) failure_ = error;
        firstDone_ = true;
        done_.notify_all();
    }
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || asked_ > flushed_; });
        if (asked_ == flushed_ && stop_) break;
        const uint64_t target = asked_;
        lock.unlock();
        std::string error;
        const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || ::fdatasync(fd) != 0) error = errnoText();
        if (fd >= 0) ::close(fd);
        lock.lock();
        if (error.empty()) ++synced_;
        // The values are in the log either way; the next flush or commit() syncs them.
        else if (!warned_ && (warned_ = true))
            failure_ = error;
        flushed_ = target;
        done_.notify_all();
    }
}

}  // namespace sp
