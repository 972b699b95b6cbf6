// The game's sounds, each synthesised in code on its first use. Same samples on every run.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/audio/Clip.h"

namespace sp {

class SoundBank {
public:
    SoundBank();
    ~SoundBank();
    SoundBank(const SoundBank&) = delete;
    SoundBank& operator=(const SoundBank&) = delete;

    /// The clip called `name`, built on its first use (only that clip); nullptr and a warning (once per
    /// name) for a name the bank does not know.
    ClipPtr get(std::string_view name);
    /// Builds every clip now (a loading screen), if not built yet.
    void build();
    /// Builds the clips not built yet on a worker thread, so a later first use does not stall a
    /// frame; get() of a clip the worker is building waits for that one clip. Safe to call again.
    void prefetch();
    /// The same for the named clips only (a scene that will never play the others); an unknown
    /// name warns as get() does.
    void prefetch(const std::vector<std::string>& names);
    /// True once every clip is built.
    bool built() const { return builtCount() == names().size(); }
    /// How many clips are built so far.
    size_t builtCount() const { return built_.load(); }
    /// Wall-clock seconds spent building clips so far; 0 before the first.
    double buildSeconds() const;

    /// Every name get() knows, in build order.
    static const std::vector<std::string>& names();
    /// True for clips meant to be played with loop on (their ends join without a fade).
    static bool loops(std::string_view name);

    struct Recipe;

private:
    struct Slot {
        std::once_flag once;
        ClipPtr clip;
        std::atomic<bool> ready{false};  // clip is set; readable without waiting on once
    };
    ClipPtr make(size_t index);
    void startWorker(std::vector<size_t> indices);

    std::unique_ptr<Slot[]> slots_;
    std::atomic<size_t> built_{0};
    std::atomic<bool> stop_{false};
    std::thread worker_;
    std::mutex queueMutex_;
    std::vector<size_t> queue_;  // clips the worker still has to build, next at the back
    bool working_ = false;       // the worker has not taken its last clip yet
    mutable std::mutex timeMutex_;
    std::mutex warnMutex_;
    std::set<std::string, std::less<>> warned_;
    int index(std::string_view name);
    double buildSeconds_ = 0.0;
};

}  // namespace sp
