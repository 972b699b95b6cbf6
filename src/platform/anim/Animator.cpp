#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"

namespace sp {

void Animator::addState(std::string name, std::shared_ptr<const AnimClip> clip) {
    if (!clip) {
        logWarning("animator: state '", name, "' has no clip; ignored");
        return;
    }
    if (name.empty()) {
        logWarning("animator: a state needs a name; ignored");
        return;
    }
    if (hasState(name)) {
        logWarning("animator: state '", name, "' added twice; ignored");
        return;
    }
    anim_.addClip(name, std::move(clip));
    states_.push_back(std::move(name));
}

void Animator::addBool(std::string name, bool initial) {
    if (Param* p = findParam(name)) {
        p->value = initial;
        return;
    }
    params_.push_back({std::move(name), initial});
}

void Animator::addTransition(std::string from, std::string to, std::string parameter, bool value, float blendSeconds) {
    if ((!from.empty() && !hasState(from)) || !hasState(to)) {
        logWarning("animator: transition '", from, "' -> '", to, "' names an unknown state; ignored");
        return;
    }
    if (!findParam(parameter)) {
        logWarning("animator: transition '", from, "' -> '", to, "' uses unknown parameter '", parameter, "'; ignored");
        return;
    }
    if (!std::isfinite(blendSeconds) || blendSeconds < 0.0f) blendSeconds = 0.0f;
    transitions_.push_back({std::move(from), std::move(to), std::move(parameter), value, blendSeconds});
}

// The pointer goes into params_ and is good only until addBool() appends another parameter.
Animator::Param* Animator::findParam(std::string_view name) {
    auto it = std::find_if(params_.begin(), params_.end(), [&](const Param& p) { return p.name == name; });
    return it == params_.end() ? nullptr : &*it;
}

bool Animator::hasState(std::string_view name) const {
    return std::find(states_.begin(), states_.end(), name) != states_.end();
}

void Animator::warnOnce(std::string_view name, const char* what) const {
    if (warned_.emplace(name).second) logWarning("animator: unknown ", what, " '", name, "'");
}

void Animator::setBool(std::string_view name, bool value) {
    if (Param* p = findParam(name))
        p->value = value;
    else
        warnOnce(name, "parameter");
}

bool Animator::getBool(std::string_view name) const {
    const auto* p = const_cast<Animator*>(this)->findParam(name);
    if (!p) warnOnce(name, "parameter");
    return p && p->value;
}

void Animator::update(float dt) {
    if (!std::isfinite(dt) || dt < 0.0f) {
        logWarning("animator: update by ", dt, " s ignored");
        return;
    }
    // Entering does not end the update: a transition whose condition already holds can leave the
    // entry state in this same call.
    if (current_.empty() && !states_.empty()) {
        current_ = states_.front();
        anim_.play(current_, PlayMode::StopAll);
    }
    for (const Transition& t : transitions_) {
        // Skipping transitions into the current state keeps a parameter that stays true from
        // restarting the blend on every update. Parameters are not reset when a transition is
        // taken.
        if (t.to == current_ || (!t.from.empty() && t.from != current_)) continue;
        if (findParam(t.parameter)->value != t.value) continue;
        current_ = t.to;
        // A zero blend makes crossFade() switch at once. A state still fading out from an earlier
        // transition goes on from its present time and weight.
        anim_.crossFade(current_, t.blend, PlayMode::StopAll);
        blendLeft_ = t.blend;
        break;
    }
    anim_.update(dt);
    // Counted down by the same dt as the clips: a blend of 0.25 with steps of 0.1 leaves 0.15,
    // then 0.05, then 0.
    blendLeft_ = std::max(blendLeft_ - dt, 0.0f);
}

}  // namespace sp
