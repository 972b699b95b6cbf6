// A small state machine over clips: bool parameters drive transitions that cross-fade states.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/LegacyAnimation.h"

namespace sp {

class Animator {
public:
    /// The first state added is the entry state. A state name already used is logged and ignored.
    void addState(std::string name, std::shared_ptr<const AnimClip> clip);
    void addBool(std::string name, bool initial = false);
    /// Moves from `from` ("" = any other state) to `to` when `parameter` equals `value`, blending
    /// over `blendSeconds`. Checked in order of adding; unknown states or parameters are logged.
    void addTransition(std::string from, std::string to, std::string parameter, bool value, float blendSeconds = 0.25f);

    /// Unknown parameters: a warning once per name; setBool ignores them, getBool returns false.
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;

    /// See LegacyAnimation::setBeforeChange: a transition calls it before it starts.
    void setBeforeChange(std::function<void()> f) { anim_.setBeforeChange(std::move(f)); }

    /// Seconds of game time; takes at most one transition, then advances the clips.
    void update(float dt);
    Pose sample() const { return anim_.sample(); }

    /// "" before the first update or without states.
    const std::string& currentState() const { return current_; }
    bool isInTransition() const { return blendLeft_ > 0.0f; }
    const LegacyAnimation& animation() const { return anim_; }

private:
    struct Param {
        std::string name;
        bool value;
    };
    struct Transition {
        std::string from, to, parameter;
        bool value;
        float blend;
    };

    Param* findParam(std::string_view name);
    bool hasState(std::string_view name) const;
    void warnOnce(std::string_view name, const char* what) const;

    LegacyAnimation anim_;
    std::vector<std::string> states_;
    std::vector<Param> params_;
    std::vector<Transition> transitions_;
    std::string current_;
    float blendLeft_ = 0.0f;
    mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace sp
