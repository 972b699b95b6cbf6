// Value tweens in game time. One tween per (target, property): starting another replaces it.
#pragma once

#include <functional>
#include <memory>
#include <unordered_map>
#include <variant>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/tween/Ease.h"

namespace sp {

struct TweenOptions {
    Ease ease = Ease::Linear;
    /// Seconds of game time before the value starts moving; nothing is applied meanwhile.
    float delay = 0.0f;
    /// Called once, after the end value was applied; not called when replaced, cancelled or dropped.
    std::function<void()> onComplete;
    /// When set and false, the tween is dropped silently before touching its target.
    std::function<bool()> alive;
};

class Tweener {
public:
    Tweener();
    ~Tweener();
    Tweener(const Tweener&) = delete;
    Tweener& operator=(const Tweener&) = delete;

    /// Starts (or replaces) the tween of `property` on `target`; `duration` in seconds of game time.
    /// A duration of 0 applies `to` on the next update. False (and a log line) without a setter.
    bool tween(const void* target, int property, float from, float to, float duration, std::function<void(float)> set,
               TweenOptions options = {});
    bool tween(const void* target, int property, const glm::vec2& from, const glm::vec2& to, float duration,
               std::function<void(const glm::vec2&)> set, TweenOptions options = {});
    bool tween(const void* target, int property, const glm::vec3& from, const glm::vec3& to, float duration,
               std::function<void(const glm::vec3&)> set, TweenOptions options = {});

    /// Called by the engine once per frame after late update, with scaled seconds of game time.
    /// Tweens started from inside callbacks first move on the next update.
    void update(float dt);

    void cancel(const void* target);
    void cancel(const void* target, int property);
    void clear();
    bool isTweening(const void* target, int property) const;
    bool isTweening(const void* target) const;
    /// Tweens that are running or waiting out their delay.
    int count() const;

private:
    struct Key {
        const void* target;
        int property;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    using Setter = std::variant<std::function<void(float)>, std::function<void(const glm::vec2&)>,
                                std::function<void(const glm::vec3&)>>;
    struct Entry {
        Key key;
        glm::vec3 from;
        glm::vec3 to;
        float duration;
        float elapsed = 0.0f;
        TweenOptions options;
        Setter set;
        bool dead = false;
    };

    bool start(Key key, const glm::vec3& from, const glm::vec3& to, float duration, Setter set, TweenOptions options);
    void kill(Entry& e);
    void compact();

    // Entries live behind pointers so callbacks that start tweens never move the one running.
    std::vector<std::unique_ptr<Entry>> entries_;
    std::unordered_map<Key, Entry*, KeyHash> index_;
    size_t deadCount_ = 0;
    bool updating_ = false;
};

}  // namespace sp
