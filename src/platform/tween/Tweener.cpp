#include "platform/tween/Tweener.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"

namespace sp {

Tweener::Tweener() = default;
Tweener::~Tweener() = default;

// Folds the property into the pointer's hash, so several properties of one target get different
// hashes.
size_t Tweener::KeyHash::operator()(const Key& k) const {
    const size_t h = std::hash<const void*>{}(k.target);
    return h ^ (std::hash<int>{}(k.property) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}

bool Tweener::tween(const void* target, int property, float from, float to, float duration,
                    std::function<void(float)> set, TweenOptions options) {
    // Calling an empty std::function throws, so it is refused here rather than inside a later
    // update.
    if (!set) {
        logError("tween: property ", property, " started without a setter; ignored");
        return false;
    }
    // A scalar travels in x. The setter's type picks the variant alternative, and update reads the
    // matching components back by that index.
    return start({target, property}, {from, 0, 0}, {to, 0, 0}, duration, std::move(set), std::move(options));
}

bool Tweener::tween(const void* target, int property, const glm::vec2& from, const glm::vec2& to, float duration,
                    std::function<void(const glm::vec2&)> set, TweenOptions options) {
    if (!set) {
        logError("tween: property ", property, " started without a setter; ignored");
        return false;
    }
    return start({target, property}, {from, 0}, {to, 0}, duration, std::move(set), std::move(options));
}

bool Tweener::tween(const void* target, int property, const glm::vec3& from, const glm::vec3& to, float duration,
                    std::function<void(const glm::vec3&)> set, TweenOptions options) {
    if (!set) {
        logError("tween: property ", property, " started without a setter; ignored");
        return false;
    }
    return start({target, property}, from, to, duration, std::move(set), std::move(options));
}

bool Tweener::start(Key key, const glm::vec3& from, const glm::vec3& to, float duration, Setter set,
                    TweenOptions options) {
    if (!(duration >= 0.0f) || !std::isfinite(duration)) {
        logWarning("tween: duration ", duration, " for property ", key.property, "; using 0");
        duration = 0.0f;
    }
    if (!(options.delay >= 0.0f) || !std::isfinite(options.delay)) {
        logWarning("tween: delay ", options.delay, " for property ", key.property, "; using 0");
        options.delay = 0.0f;
    }
    auto entry = std::make_unique<Entry>(Entry{key, from, to, duration, 0.0f, std::move(options), std::move(set), false});
    auto [it, inserted] = index_.try_emplace(key, entry.get());
    if (!inserted) {
        // The replaced tween ends silently: its completion belongs to a value that never arrives.
        it->second->dead = true;
        ++deadCount_;
        it->second = entry.get();
    }
    entries_.push_back(std::move(entry));
    return true;
}

// Unindexes the entry at once, so isTweening and count stop seeing it, but leaves the object for
// compact. The early return keeps deadCount_ right and protects the slot of a tween that has
// replaced this one under the same key.
void Tweener::kill(Entry& e) {
    if (e.dead) return;
    e.dead = true;
    ++deadCount_;
    index_.erase(e.key);
}

void Tweener::update(float dt) {
    if (updating_) {
        logWarning("tween: update called from inside a tween callback; ignored");
        return;
    }
    if (!std::isfinite(dt) || dt < 0.0f) {
        logWarning("tween: update by ", dt, " s ignored");
        return;
    }
    updating_ = true;
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = *entries_[i];  // stays valid: entries are only appended until compact()
        if (e.dead) continue;
        if (e.options.alive && !e.options.alive()) {
            kill(e);
            continue;
        }
        if (e.dead) continue;  // the alive check itself cancelled it
        e.elapsed += dt;
        if (e.elapsed < e.options.delay) continue;
        const float local = e.elapsed - e.options.delay;
        const bool done = e.duration <= 0.0f || local >= e.duration;
        const float k = ease(e.options.ease, done ? 1.0f : local / e.duration);
        const glm::vec3 v = e.from + (e.to - e.from) * k;
        switch (e.set.index()) {
            case 0: std::get<0>(e.set)(v.x); break;
            case 1: std::get<1>(e.set)(glm::vec2(v)); break;
            default: std::get<2>(e.set)(v); break;
        }
        if (e.dead || !done) continue;  // the setter may have replaced or cancelled it
        kill(e);
        if (auto onComplete = std::move(e.options.onComplete)) onComplete();
    }
    updating_ = false;
    compact();
}

void Tweener::compact() {
    if (deadCount_ == 0 || updating_) return;
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->dead; });
    deadCount_ = 0;
}

void Tweener::cancel(const void* target) {
    // kill changes index_ and flags but not entries_, so this loop stays valid; the erasing is
    // left to compact.
    for (auto& e : entries_)
        if (!e->dead && e->key.target == target) kill(*e);
    compact();
}

void Tweener::cancel(const void* target, int property) {
    if (auto it = index_.find({target, property}); it != index_.end()) kill(*it->second);
    compact();
}

void Tweener::clear() {
    for (auto& e : entries_) kill(*e);
    compact();
}

bool Tweener::isTweening(const void* target, int property) const { return index_.contains({target, property}); }

bool Tweener::isTweening(const void* target) const {
    // Dead entries can still be in the list, during an update or after a replacement, so they are
    // skipped here.
    return std::any_of(entries_.begin(), entries_.end(),
                       [target](const auto& e) { return !e->dead && e->key.target == target; });
}

int Tweener::count() const { return static_cast<int>(index_.size()); }

}  // namespace sp
