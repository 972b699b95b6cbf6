// Hands work from ad network code (an SDK's own threads, or the middle of a show call) to the main
// loop, so game callbacks run between frames' steps and never inside the call that caused them.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace sp {

class MainLoopQueue {
public:
    /// currentFrame is read on the main thread only; the queue is made on the main thread.
    explicit MainLoopQueue(std::function<uint64_t()> currentFrame);

    /// Any thread. The work runs in a later frame's drain() than the one it was posted in.
    void post(std::function<void()> work);
    /// Main loop, once per frame: runs the work posted before this frame, oldest first. Work that
    /// throws is logged and the rest still runs; work posted meanwhile waits for the next frame.
    void drain();
    size_t pending() const;

private:
    struct Item {
        uint64_t frame;
        std::function<void()> work;
    };
    std::function<uint64_t()> currentFrame_;
    std::thread::id mainThread_;
    mutable std::mutex mutex_;
    std::vector<Item> items_;
    uint64_t drainedFrame_ = 0;  // guarded by mutex_
};

}  // namespace sp
