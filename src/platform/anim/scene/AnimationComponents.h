// Scene components over the animation core: they pose the object's own transform and its
// descendants (found by track path) each frame, between the per-frame and late-frame steps.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/anim/Animator.h"
#include "platform/anim/LegacyAnimation.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/System.h"
#include "platform/engine/Transform.h"

namespace sp {

class Engine;
class Transform;

/// Applies a sampled pose to transforms by track path, caching the lookups.
class PoseApplier : public DeferredPose {
public:
    PoseApplier() = default;
    PoseApplier(const PoseApplier&) = delete;
    PoseApplier& operator=(const PoseApplier&) = delete;
    ~PoseApplier();

    void apply(Transform& root, const Pose& pose);
    /// The player's current pose, sampled into slots (no map per frame).
    void apply(Transform& root, const LegacyAnimation& player);
    /// apply() left until one of the posed transforms is read or written, or applyDeferred().
    /// Most frames nothing reads an animated part (a headless run, a part with nothing on it).
    void defer(Transform& root, const LegacyAnimation& player);
    /// The deferred pose, sampled from the player as it is now; nothing when none is waiting.
    void applyDeferred() override;
    bool deferred() const { return waiting_; }

private:
    void set(Transform& t, const TrackPose& tp);
    void resolve(const LegacyAnimation& player);
    /// The part slot i of the player's tracks poses: the root for an empty path, else found once and kept.
    Transform* slotTarget(Transform& root, const std::vector<std::string>& paths, size_t i);
    void release();

    std::map<std::string, Ref<Transform>> cache_;
    const LegacyAnimation* slotSource_ = nullptr;
    uint32_t slotVersion_ = 0;
    std::vector<Ref<Transform>> slotTargets_;
    // Per slot, the hierarchy's revision when its part was last looked for and not found: a
    // clip's track for a part the model lacks is not searched for again every frame.
    std::vector<uint64_t> slotMissedAt_;
    std::vector<TrackPose> slotPoses_;
    bool waiting_ = false;
    Ref<Transform> deferredRoot_;  // the component's own transform may go first at teardown
    const LegacyAnimation* deferredPlayer_ = nullptr;
    std::vector<uint32_t> deferredSlots_;  // into slotTargets_; kRootSlot for the root
    static constexpr uint32_t kRootSlot = ~0u;
};

/// Named clips played by name, with cross-fades (legacy clip animation).
class Animation : public Component {
public:
    Animation();
    void onEnable() override;
    void onDisable() override;

    void addClip(std::shared_ptr<const AnimClip> clip, int layer = 0) { player.addClip(std::move(clip), layer); }
    bool play(const std::string& name, PlayMode mode = PlayMode::StopSameLayer) { return player.play(name, mode); }
    bool crossFade(const std::string& name, float fade = 0.3f, PlayMode mode = PlayMode::StopSameLayer) {
        return player.crossFade(name, fade, mode);
    }
    void stop() { player.stop(); }
    bool isPlaying(const std::string& name) const { return player.isPlaying(name); }
    bool isPlaying() const { return player.isPlaying(); }
    /// Seconds; 0 (and a warning once) for an unknown clip.
    float clipLength(const std::string& name) const { return player.clipLength(name); }
    void animate(float dt);

    LegacyAnimation player;

private:
    PoseApplier applier_;
};

/// States switched by bool parameters (the robot's "CanWalk").
class StateAnimator : public Component {
public:
    StateAnimator();
    void onEnable() override;
    void onDisable() override;
    void setBool(const std::string& name, bool v) { machine.setBool(name, v); }
    bool getBool(const std::string& name) const { return machine.getBool(name); }
    void animate(float dt);

    Animator machine;

private:
    PoseApplier applier_;
};

class AnimationSystem : public System {
public:
    static AnimationSystem* of(const Engine& engine);
    void animate(float dt) override;
    void add(Component* c);
    void remove(Component* c);

private:
    std::vector<Component*> members_;
    std::vector<Component*> frameMembers_;
};

}  // namespace sp
