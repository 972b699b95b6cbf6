// The game's sounds, each synthesised in code on its first use. Same samples on every run.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/Clip.h"

namespace sp {

class SoundBank {
public:
    /// The clip called `name`, built on its first use (only that clip); nullptr and a warning (once per
    /// name) for a name the bank does not know.
    ClipPtr get(std::string_view name);
    /// Builds every clip now (a loading screen), if not built yet.
    void build();
    /// True once every clip is built.
    bool built() const { return clips_.size() == names().size(); }
    /// How many clips are built so far.
    size_t builtCount() const { return clips_.size(); }
    /// Wall-clock seconds spent building clips so far; 0 before the first.
    double buildSeconds() const { return buildSeconds_; }

    /// Every name get() knows, in build order.
    static const std::vector<std::string>& names();
    /// True for clips meant to be played with loop on (their ends join without a fade).
    static bool loops(std::string_view name);

    struct Recipe;

private:
    ClipPtr make(const Recipe& recipe);

    std::map<std::string, ClipPtr, std::less<>> clips_;
    std::set<std::string, std::less<>> warned_;
    double buildSeconds_ = 0.0;
};

}  // namespace sp
