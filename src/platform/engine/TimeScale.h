// One owner of the time scale. Dialogs, offers, guards and the app's own pause each hold time by
// name; time runs at the game's scale only while nobody holds it, so one owner letting go never
// undoes another's hold.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace sp {

struct Time;

class TimeScale {
public:
    explicit TimeScale(Time& time) : time_(time) {}

    /// Stops game time until release(owner). A second hold by the same owner changes nothing.
    /// Holds that keepAcrossScenes survive a scene load; the others end with the scene.
    void hold(const std::string& owner, bool keepAcrossScenes = false);
    void release(const std::string& owner);
    bool held(const std::string& owner) const { return holds_.count(owner) > 0; }
    bool anyHold() const { return !holds_.empty(); }
    /// Who holds time now, by name.
    std::vector<std::string> owners() const;

    /// The scale time runs at while nobody holds it (1 unless the game slows time down itself).
    void setBase(float scale);
    float base() const { return base_; }

    /// A new scene starts at scale 1; only the holds meant to outlive the scene remain.
    void sceneChanged();

private:
    void apply();
    Time& time_;
    std::map<std::string, bool> holds_;  // owner -> keepAcrossScenes
    float base_ = 1.f;
};

}  // namespace sp
