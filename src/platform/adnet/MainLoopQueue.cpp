#include "platform/adnet/MainLoopQueue.h"

#include <exception>

#include "platform/engine/Log.h"

namespace sp {

MainLoopQueue::MainLoopQueue(std::function<uint64_t()> currentFrame)
    : currentFrame_(std::move(currentFrame)), mainThread_(std::this_thread::get_id()) {}

void MainLoopQueue::post(std::function<void()> work) {
    if (!work) return;
    // Off the main thread the frame counter is not ours to read; the last drained frame is as good,
    // since the next drain comes after it.
    const bool onMain = std::this_thread::get_id() == mainThread_;
    const uint64_t frame = onMain && currentFrame_ ? currentFrame_() : 0;
    std::lock_guard lock(mutex_);
    items_.push_back({onMain ? frame : drainedFrame_, std::move(work)});
}

void MainLoopQueue::drain() {
    const uint64_t now = currentFrame_ ? currentFrame_() : 0;
    std::vector<Item> due;
    {
        std::lock_guard lock(mutex_);
        drainedFrame_ = now;
        std::vector<Item> later;
        for (auto& item : items_) (item.frame < now ? due : later).push_back(std::move(item));
        items_ = std::move(later);
    }
    for (auto& item : due) {
        try {
            item.work();
        } catch (const std::exception& e) {
            logError("ads: a callback failed: ", e.what());
        }
    }
}

size_t MainLoopQueue::pending() const {
    std::lock_guard lock(mutex_);
    return items_.size();
}

}  // namespace sp
