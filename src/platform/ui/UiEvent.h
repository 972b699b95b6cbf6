// Listener lists of UI controls: a button's clicks, a slider's value changes.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"

namespace sp::ui {

template <class... A>
class UiEvent {
public:
    using Listener = std::function<void(A...)>;

    /// Adds a listener; listeners run in the order they were added. Returns an id for remove().
    int add(Listener fn) {
        if (!fn) {
            logWarning("ui: an empty listener was not added");
            return 0;
        }
        listeners_.emplace_back(++lastId_, std::move(fn));
        return lastId_;
    }
    bool remove(int id) {
        return std::erase_if(listeners_, [id](const auto& l) { return l.first == id; }) > 0;
    }
    void clear() { listeners_.clear(); }
    size_t size() const { return listeners_.size(); }

    /// Calls every listener in order. One that throws is logged (with `who`) and the rest still run;
    /// listeners added or removed meanwhile take effect from the next call.
    void invoke(const std::string& who, A... args) const {
        const auto snapshot = listeners_;
        for (const auto& [id, fn] : snapshot) {
            try {
                fn(args...);
            } catch (const std::exception& e) {
                logError("ui: a listener of ", who, " failed: ", e.what());
            }
        }
    }

private:
    std::vector<std::pair<int, Listener>> listeners_;
    int lastId_ = 0;
};

}  // namespace sp::ui
