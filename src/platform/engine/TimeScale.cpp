/*
 * Derives the time scale from named holds and a base scale; each change ends in apply(), which
 * writes 0 while a hold exists.
 */
#include "platform/engine/TimeScale.h"

#include <cmath>

#include "platform/engine/Time.h"

namespace sp {

void TimeScale::hold(const std::string& owner, bool keepAcrossScenes) {
    // An existing hold keeps its first keepAcrossScenes value.
    holds_.try_emplace(owner, keepAcrossScenes);
    apply();
}

void TimeScale::release(const std::string& owner) {
    holds_.erase(owner);
    apply();
}

void TimeScale::setBase(float scale) {
    // Negative, infinite and NaN scales become 0, stopping time without a hold.
    base_ = std::isfinite(scale) && scale > 0.f ? scale : 0.f;
    apply();
}

void TimeScale::sceneChanged() {
    std::erase_if(holds_, [](const auto& h) { return !h.second; });
    base_ = 1.f;
    apply();
}

std::vector<std::string> TimeScale::owners() const {
    std::vector<std::string> out;
    for (const auto& [owner, keep] : holds_) out.push_back(owner);
    return out;
}

void TimeScale::apply() { time_.timeScale = holds_.empty() ? base_ : 0.f; }

}  // namespace sp
