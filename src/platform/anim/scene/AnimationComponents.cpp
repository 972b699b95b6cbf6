/*
 * Drives playing animations into scene transforms once per frame. Components join the system when
 * enabled and leave when disabled; the system's pass lets each one advance its own player or state
 * machine by dt, then hands the result to its PoseApplier. Advancing comes before sampling, so the
 * pose written belongs to the current frame. The applier keeps the transforms it has found and
 * writes just the channels that a track animates.
 */
#include "platform/anim/scene/AnimationComponents.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace sp {

void PoseApplier::apply(Transform& root, const Pose& pose) {
    for (const auto& [path, tp] : pose) {
        Transform* t = nullptr;
        if (path.empty()) {
            t = &root;
        } else {
            Ref<Transform>& cached = cache_[path];
            // A path that found nothing stays empty in the cache and is searched for again on the
            // next call.
            if (!cached) cached = root.find(path);
            t = cached.get();
        }
        if (!t) continue;  // a track for a part this model does not have
        set(*t, tp);
    }
}

void PoseApplier::apply(Transform& root, const LegacyAnimation& player) {
    const std::vector<std::string>& paths = player.slotPaths();
    // Targets are matched to paths by index alone, so a different player, a new slot version or a
    // changed count throws them all away.
    if (slotSource_ != &player || slotVersion_ != player.slotVersion() || slotTargets_.size() != paths.size()) {
        slotSource_ = &player;
        slotVersion_ = player.slotVersion();
        slotTargets_.assign(paths.size(), nullptr);
    }
    player.sampleSlots(slotPoses_);
    // Slots are sorted by path, so parts are posed in the same order as from a Pose map.
    for (size_t i = 0; i < paths.size(); ++i) {
        const TrackPose& tp = slotPoses_[i];
        // Written as a negation so that a NaN weight is skipped along with zero.
        if (!(tp.weight > 0.0f)) continue;
        Transform* t = nullptr;
        if (paths[i].empty()) {
            t = &root;
        } else {
            Ref<Transform>& cached = slotTargets_[i];
            if (!cached) cached = root.find(paths[i]);
            t = cached.get();
        }
        if (t) set(*t, tp);
    }
}

void PoseApplier::set(Transform& t, const TrackPose& tp) {
    if (tp.hasPosition) t.setLocalPosition(tp.position);
    if (tp.hasRotation) t.setLocalRotation(tp.rotation);
    if (tp.hasScale) t.setLocalScale(tp.scale);
}

AnimationSystem* AnimationSystem::of(const Engine& engine) { return engine.system<AnimationSystem>(); }

void AnimationSystem::add(Component* c) {
    // Without this check a component added twice would advance twice per frame and play at double
    // speed.
    if (std::find(members_.begin(), members_.end(), c) == members_.end()) members_.push_back(c);
}

void AnimationSystem::remove(Component* c) { std::erase(members_, c); }

void AnimationSystem::animate(float dt) {
    frameMembers_ = members_;  // a copy that keeps its capacity: members may leave while animating
    for (Component* c : frameMembers_) {
        // A component disabled by an earlier one in this pass is still in the copy, so its state
        // is checked at its turn.
        if (!c->alive() || !c->isActiveAndEnabled()) continue;
        if (auto* a = dynamic_cast<Animation*>(c))
            a->animate(dt);
        else if (auto* s = dynamic_cast<StateAnimator*>(c))
            s->animate(dt);
    }
}

void Animation::onEnable() {
    if (auto* s = AnimationSystem::of(engine())) s->add(this);
}
void Animation::onDisable() {
    if (auto* s = AnimationSystem::of(engine())) s->remove(this);
}
void Animation::animate(float dt) {
    player.update(dt);
    applier_.apply(transform(), player);
}

void StateAnimator::onEnable() {
    if (auto* s = AnimationSystem::of(engine())) s->add(this);
}
void StateAnimator::onDisable() {
    if (auto* s = AnimationSystem::of(engine())) s->remove(this);
}
void StateAnimator::animate(float dt) {
    machine.update(dt);
    applier_.apply(transform(), machine.animation());
}

}  // namespace sp
