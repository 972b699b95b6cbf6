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

PoseApplier::~PoseApplier() { release(); }

void PoseApplier::resolve(const LegacyAnimation& player) {
    const std::vector<std::string>& paths = player.slotPaths();
    if (slotSource_ != &player || slotVersion_ != player.slotVersion() || slotTargets_.size() != paths.size()) {
        slotSource_ = &player;
        slotVersion_ = player.slotVersion();
        slotTargets_.assign(paths.size(), nullptr);
        slotMissedAt_.assign(paths.size(), ~uint64_t(0));
    }
}

void PoseApplier::release() {
    Transform* root = deferredRoot_.get();
    for (uint32_t slot : deferredSlots_) {
        Transform* t = slot == kRootSlot ? root : slotTargets_[slot].get();
        if (t && t->deferredTo() == this) t->clearDeferred();
    }
    deferredSlots_.clear();
    waiting_ = false;
}

void PoseApplier::defer(Transform& root, const LegacyAnimation& player) {
    if (waiting_ && (deferredRoot_.get() != &root || deferredPlayer_ != &player)) applyDeferred();
    resolve(player);
    const std::vector<std::string>& paths = player.slotPaths();
    // Parts that are not there yet are looked for again when the pose is written, as apply() does.
    deferredSlots_.clear();
    for (size_t i = 0; i < paths.size(); ++i) {
        Transform* t = slotTarget(root, paths, i);
        if (!t) continue;
        t->deferTo(this);
        deferredSlots_.push_back(paths[i].empty() ? kRootSlot : static_cast<uint32_t>(i));
    }
    if (deferredRoot_.get() != &root) deferredRoot_ = &root;
    deferredPlayer_ = &player;
    waiting_ = true;
}

Transform* PoseApplier::slotTarget(Transform& root, const std::vector<std::string>& paths, size_t i) {
    if (paths[i].empty()) return &root;
    Ref<Transform>& cached = slotTargets_[i];
    if (!cached) {
        const uint64_t now = Transform::hierarchyRevision();
        if (slotMissedAt_[i] == now) return nullptr;
        cached = root.find(paths[i]);
        slotMissedAt_[i] = cached ? ~uint64_t(0) : now;
    }
    return cached.get();
}

void PoseApplier::applyDeferred() {
    if (!waiting_) return;
    Transform* root = deferredRoot_.get();
    release();  // first: writing the pose reads and writes these transforms
    if (root) apply(*root, *deferredPlayer_);
}

void PoseApplier::apply(Transform& root, const LegacyAnimation& player) {
    resolve(player);
    const std::vector<std::string>& paths = player.slotPaths();
    player.sampleSlots(slotPoses_);
    // Slots are sorted by path, so parts are posed in the same order as from a Pose map.
    for (size_t i = 0; i < paths.size(); ++i) {
        const TrackPose& tp = slotPoses_[i];
        if (!(tp.weight > 0.0f)) continue;
        Transform* t = slotTarget(root, paths, i);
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

// The pose of the last update is written when a posed part is read or written, or before the
// player changes in a way that could leave a part with the pose an earlier sample gave it.
Animation::Animation() {
    player.setBeforeChange([this] { applier_.applyDeferred(); });
}
void Animation::onEnable() {
    if (auto* s = AnimationSystem::of(engine())) s->add(this);
}
void Animation::onDisable() {
    applier_.applyDeferred();
    if (auto* s = AnimationSystem::of(engine())) s->remove(this);
}
void Animation::animate(float dt) {
    if (!player.keepsItsTracks()) applier_.applyDeferred();
    player.update(dt);
    applier_.defer(transform(), player);
}

StateAnimator::StateAnimator() {
    machine.setBeforeChange([this] { applier_.applyDeferred(); });
}
void StateAnimator::onEnable() {
    if (auto* s = AnimationSystem::of(engine())) s->add(this);
}
void StateAnimator::onDisable() {
    applier_.applyDeferred();
    if (auto* s = AnimationSystem::of(engine())) s->remove(this);
}
void StateAnimator::animate(float dt) {
    if (!machine.animation().keepsItsTracks()) applier_.applyDeferred();
    machine.update(dt);
    applier_.defer(transform(), machine.animation());
}

}  // namespace sp
