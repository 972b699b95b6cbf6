#include "content/sounds/SoundBank.h"

#include <chrono>
#include <functional>
#include <system_error>

#include "content/sounds/Recipes_internal.h"
#include "platform/engine/Log.h"

namespace sp {

struct SoundBank::Recipe {
    std::string name;
    std::function<synth::Buffer()> make;
    float peak;  // linear; loud effects near -1 dBFS, interface sounds well under
    bool loop = false;
};

namespace {

const std::vector<SoundBank::Recipe>& recipeTable() {
    using namespace recipes;
    constexpr float kLoud = 0.89f;
    static const std::vector<SoundBank::Recipe> table = {
        {"shot_pistol", shotPistol, kLoud},
        {"shot_smg", shotSmg, kLoud},
        {"shot_shotgun", shotShotgun, kLoud},
        {"shot_rifle", shotRifle, kLoud},
        {"shot_assault", shotAssault, kLoud},
        {"shot_sniper", shotSniper, kLoud},
        {"shot_rocket", shotRocket, kLoud},
        {"reload", reload, 0.6f},
        {"empty_click", emptyClick, 0.5f},
        {"ui_click", uiClick, 0.45f},
        {"explosion1", [] { return explosion(1); }, kLoud},
        {"explosion2", [] { return explosion(2); }, kLoud},
        {"explosion3", [] { return explosion(3); }, kLoud},
        {"impact1", [] { return impact(1); }, 0.7f},
        {"impact2", [] { return impact(2); }, 0.6f},
        {"impact3", [] { return impact(3); }, 0.7f},
        {"headshot", headshot, 0.8f},
        {"robot_shot", robotShot, 0.7f},
        {"pickup", pickup, 0.55f},
        {"full_health", fullHealth, 0.55f},
        {"grenade_throw", grenadeThrow, 0.5f},
        {"grenade_bounce", grenadeBounce, 0.6f},
        {"footstep", footstep, 0.45f},
        {"rocket_fly", rocketFly, 0.5f, true},
        {"coin", coin, 0.55f},
    };
    return table;
}

}  // namespace

const std::vector<std::string>& SoundBank::names() {
    static const std::vector<std::string> list = [] {
        std::vector<std::string> out;
        for (const SoundBank::Recipe& r : recipeTable()) out.push_back(r.name);
        return out;
    }();
    return list;
}

bool SoundBank::loops(std::string_view name) {
    for (const SoundBank::Recipe& r : recipeTable())
        if (r.name == name) return r.loop;
    return false;
}

SoundBank::SoundBank() : slots_(new Slot[recipeTable().size()]) {}

SoundBank::~SoundBank() {
    stop_ = true;
    if (worker_.joinable()) worker_.join();
}

double SoundBank::buildSeconds() const {
    std::lock_guard<std::mutex> lock(timeMutex_);
    return buildSeconds_;
}

ClipPtr SoundBank::make(size_t index) {
    Slot& slot = slots_[index];
    // Whoever comes first builds; a second caller (main thread or worker) waits for that clip.
    std::call_once(slot.once, [&] {
        const Recipe& r = recipeTable()[index];
        const auto start = std::chrono::steady_clock::now();
        synth::Buffer samples = r.make();
        if (r.loop)
            synth::finishLoop(samples, r.peak, 0.2f);
        else
            synth::finish(samples, r.peak);
        slot.clip = makeClip(r.name, std::move(samples), synth::kRate);
        slot.ready = true;
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::lock_guard<std::mutex> lock(timeMutex_);
        buildSeconds_ += took;
        ++built_;
    });
    return slot.clip;
}

void SoundBank::build() {
    if (built()) return;
    const double before = buildSeconds();
    for (size_t i = 0; i < recipeTable().size(); ++i) make(i);
    logInfo("sounds: ", builtCount(), " clips built in ", static_cast<int>((buildSeconds() - before) * 1000.0), " ms");
}

void SoundBank::prefetch() {
    std::vector<size_t> all(recipeTable().size());
    for (size_t i = 0; i < all.size(); ++i) all[i] = i;
    startWorker(std::move(all));
}

void SoundBank::prefetch(const std::vector<std::string>& names) {
    std::vector<size_t> wanted;
    for (const std::string& name : names)
        if (const int i = index(name); i >= 0) wanted.push_back(static_cast<size_t>(i));
    startWorker(std::move(wanted));
}

void SoundBank::startWorker(std::vector<size_t> indices) {
    // Built clips are skipped here, so a second call for clips already made costs nothing.
    std::erase_if(indices, [this](size_t i) { return slots_[i].ready.load(); });
    if (indices.empty() || stop_) return;
#ifdef __EMSCRIPTEN__
    // The web build has no threads: each clip is still made on its first use.
    return;
#else
    std::lock_guard<std::mutex> lock(queueMutex_);
    queue_.insert(queue_.begin(), indices.rbegin(), indices.rend());
    if (working_) return;
    // A worker that has taken its last clip is at most finishing it; the next one picks up the queue.
    if (worker_.joinable()) worker_.join();
    try {
        worker_ = std::thread([this] {
            for (;;) {
                size_t next = 0;
                {
                    std::lock_guard<std::mutex> lock(queueMutex_);
                    if (queue_.empty() || stop_) {
                        working_ = false;
                        return;
                    }
                    next = queue_.back();
                    queue_.pop_back();
                }
                make(next);
            }
        });
        working_ = true;
    } catch (const std::system_error& e) {
        // A worker is only a head start; without one each clip is made on its first use.
        queue_.clear();
        logWarning("sounds: no worker to build clips ahead (", e.what(), "); each is made when first played");
    }
#endif
}

int SoundBank::index(std::string_view name) {
    const auto& table = recipeTable();
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].name == name) return static_cast<int>(i);
    std::lock_guard<std::mutex> lock(warnMutex_);
    if (warned_.emplace(name).second) logWarning("sounds: no sound named '", name, "'");
    return -1;
}

ClipPtr SoundBank::get(std::string_view name) {
    // Only the clip asked for: the whole bank is tens of milliseconds and megabytes a screen never needs.
    const int i = index(name);
    return i >= 0 ? make(static_cast<size_t>(i)) : nullptr;
}

}  // namespace sp
