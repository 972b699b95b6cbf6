#include "platform/anim/LegacyAnimation.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Log.h"

namespace sp {
namespace {

using Accum = PoseAccum;

// Weights are summed per channel because a track may lack some of them; a clip without scale keys
// must not pull the scale average down.
void accumulate(Accum& a, const TrackPose& p, float w) {
    if (p.hasPosition) {
        a.position += p.position * w;
        a.wPosition += w;
    }
    if (p.hasRotation) {
        glm::vec4 q(p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w);
        if (!a.hasReference) {
            a.reference = q;
            // q and -q are the same rotation but cancel when summed, so later ones are flipped to
            // the side of the first.
            a.hasReference = true;
        } else if (glm::dot(q, a.reference) < 0.0f) {
            q = -q;
        }
        a.rotation += q * w;
        a.wRotation += w;
    }
    if (p.hasScale) {
        a.scale += p.scale * w;
        a.wScale += w;
    }
}

// Dividing by the weight gives an average, with the coverage kept apart in p.weight. Positions 2
// and 4 at 0.25 each sum to 1.5, and 1.5 / 0.5 gives 3 with weight 0.5.
TrackPose finish(const Accum& a) {
    TrackPose p;
    p.weight = 1.0f - a.remaining;
    if (a.wPosition > 0.0f) {
        p.position = a.position / a.wPosition;
        p.hasPosition = true;
    }
    // Rotations that nearly cancel leave no direction to normalise, so the channel is left out.
    if (a.wRotation > 0.0f && glm::length(a.rotation) > 1e-8f) {
        const glm::vec4 q = glm::normalize(a.rotation);
        p.rotation = glm::quat(q.w, q.x, q.y, q.z);
        p.hasRotation = true;
    }
    if (a.wScale > 0.0f) {
        p.scale = a.scale / a.wScale;
        p.hasScale = true;
    }
    return p;
}

}  // namespace

void LegacyAnimation::addClip(std::shared_ptr<const AnimClip> clip, int layer) {
    if (!clip) {
        logWarning("anim: addClip without a clip");
        return;
    }
    std::string name = clip->name();
    addClip(std::move(name), std::move(clip), layer);
}

void LegacyAnimation::addClip(std::string name, std::shared_ptr<const AnimClip> clip, int layer) {
    if (!clip) {
        logWarning("anim: addClip '", name, "' without a clip");
        return;
    }
    changing();
    if (State* s = find(name)) {
        s->clip = std::move(clip);
        s->layer = layer;
        rebuildSlots();
        return;
    }
    State s;
    s.name = std::move(name);
    s.clip = std::move(clip);
    s.layer = layer;
    states_.push_back(std::move(s));
    rebuildSlots();
}

// Clips with tracks b, a and c, b give paths a, b, c and slots {1, 0} and {2, 1}. blend() pairs
// slots with tracks by index, so a clip's track list must not change after it is registered.
void LegacyAnimation::rebuildSlots() {
    paths_.clear();
    for (const State& s : states_)
        for (const AnimTrack& t : s.clip->tracks()) paths_.push_back(t.path);
    std::sort(paths_.begin(), paths_.end());
    paths_.erase(std::unique(paths_.begin(), paths_.end()), paths_.end());
    for (State& s : states_) {
        s.slots.clear();
        for (const AnimTrack& t : s.clip->tracks())
            s.slots.push_back(static_cast<uint32_t>(std::lower_bound(paths_.begin(), paths_.end(), t.path) -
                                                    paths_.begin()));
    }
    ++slotVersion_;
}

bool LegacyAnimation::hasClip(std::string_view name) const { return find(name) != nullptr; }

LegacyAnimation::State* LegacyAnimation::find(std::string_view name) {
    for (State& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

const LegacyAnimation::State* LegacyAnimation::find(std::string_view name) const {
    return const_cast<LegacyAnimation*>(this)->find(name);
}

LegacyAnimation::State* LegacyAnimation::findOrWarn(std::string_view name) const {
    auto* s = const_cast<LegacyAnimation*>(this)->find(name);
    if (!s && warned_.emplace(name).second) logWarning("anim: no clip named '", name, "'");
    return s;
}

void LegacyAnimation::halt(State& s) {
    s.enabled = false;
    s.endPending = false;
    s.time = 0.0f;
    s.weight = 0.0f;
    s.target = 0.0f;
    s.fadeRate = 0.0f;
}

bool LegacyAnimation::play(std::string_view name, PlayMode mode) {
    State* target = findOrWarn(name);
    if (!target) return false;
    changing();
    for (State& s : states_)
        if (&s != target && (mode == PlayMode::StopAll || s.layer == target->layer)) halt(s);
    if (!target->enabled) target->time = 0.0f;
    target->enabled = true;
    target->endPending = false;
    target->weight = target->target = 1.0f;
    target->fadeRate = 0.0f;
    return true;
}

bool LegacyAnimation::crossFade(std::string_view name, float fadeLength, PlayMode mode) {
    if (!(fadeLength > 0.0f) || !std::isfinite(fadeLength)) return play(name, mode);
    State* target = findOrWarn(name);
    if (!target) return false;
    const float rate = 1.0f / fadeLength;
    // Asked again for the fade already under way (a walker's patrol asks every step): nothing
    // changes, so the waiting pose need not be written first.
    const auto asked = [&] {
        if (!target->enabled || target->endPending || target->target != 1.0f || target->fadeRate != rate) return false;
        for (const State& s : states_) {
            if (&s == target || !s.enabled || (mode == PlayMode::StopSameLayer && s.layer != target->layer)) continue;
            if (s.target != 0.0f || s.fadeRate != rate) return false;
        }
        return true;
    };
    if (asked()) return true;
    changing();
    for (State& s : states_) {
        if (&s == target || !s.enabled || (mode == PlayMode::StopSameLayer && s.layer != target->layer)) continue;
        s.target = 0.0f;
        s.fadeRate = rate;
    }
    if (!target->enabled) {
        target->time = 0.0f;
        target->weight = 0.0f;
    }
    target->enabled = true;
    target->endPending = false;
    target->target = 1.0f;
    target->fadeRate = rate;
    return true;
}

void LegacyAnimation::stop() {
    changing();
    for (State& s : states_) halt(s);
}

void LegacyAnimation::stop(std::string_view name) {
    if (State* s = findOrWarn(name)) {
        changing();
        halt(*s);
    }
}

bool LegacyAnimation::isPlaying(std::string_view name) const {
    const State* s = find(name);
    return s && s->enabled;
}

bool LegacyAnimation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const State& s) { return s.enabled; });
}

float LegacyAnimation::clipLength(std::string_view name) const {
    const State* s = findOrWarn(name);
    return s ? s->clip->length() : 0.0f;
}

float LegacyAnimation::weight(std::string_view name) const {
    const State* s = find(name);
    return s && s->enabled ? s->weight : 0.0f;
}

float LegacyAnimation::time(std::string_view name) const {
    const State* s = find(name);
    return s ? s->time : 0.0f;
}

void LegacyAnimation::setTime(std::string_view name, float seconds) {
    if (State* s = findOrWarn(name)) {
        changing();
        s->time = std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f;
    }
}

void LegacyAnimation::setSpeed(std::string_view name, float speed) {
    if (!std::isfinite(speed)) {
        logWarning("anim: speed ", speed, " for '", name, "' ignored");
        return;
    }
    if (State* s = findOrWarn(name)) s->speed = speed;
}

void LegacyAnimation::setLayer(std::string_view name, int layer) {
    if (State* s = findOrWarn(name)) {
        changing();
        s->layer = layer;
    }
}

bool LegacyAnimation::keepsItsTracks() const {
    // A fade can also hide a lower layer's tracks once it reaches full weight.
    for (const State& s : states_) {
        if (s.endPending) return false;
        if (s.enabled && (s.fadeRate > 0.0f || s.clip->wrap() == WrapMode::Once)) return false;
    }
    return true;
}

void LegacyAnimation::update(float dt) {
    if (!std::isfinite(dt) || dt < 0.0f) {
        logWarning("anim: update by ", dt, " s ignored");
        return;
    }
    for (State& s : states_) {
        if (s.endPending) halt(s);
        if (!s.enabled) continue;
        s.time += dt * s.speed;
        if (s.fadeRate > 0.0f) {
            const float step = s.fadeRate * dt;
            s.weight = s.weight < s.target ? std::min(s.weight + step, s.target) : std::max(s.weight - step, s.target);
            if (s.weight == s.target) s.fadeRate = 0.0f;
            if (s.weight <= 0.0f && s.target <= 0.0f) {
                halt(s);
                continue;
            }
        }
        const float length = s.clip->length();
        if (s.time < length) continue;
        switch (s.clip->wrap()) {
            case WrapMode::Once:
                s.enabled = false;
                s.endPending = true;
                s.time = length;
                break;
            case WrapMode::Loop: s.time = length > 0.0f ? std::fmod(s.time, length) : 0.0f; break;
            case WrapMode::ClampForever: s.time = length; break;
        }
    }
}

void LegacyAnimation::blend() const {
    active_.clear();
    for (const State& s : states_)
        if ((s.enabled || s.endPending) && s.weight > 0.0f) active_.push_back(&s);
    std::stable_sort(active_.begin(), active_.end(), [](const State* a, const State* b) { return a->layer > b->layer; });

    acc_.assign(paths_.size(), PoseAccum{});
    layerSum_.assign(paths_.size(), 0.0f);
    for (size_t i = 0; i < active_.size();) {
        // One layer at a time: its clips share what higher layers left of each track, normalised
        // when their weights add up past 1.
        size_t end = i;
        inLayer_.clear();
        while (end < active_.size() && active_[end]->layer == active_[i]->layer) {
            for (uint32_t slot : active_[end]->slots) {
                if (std::find(inLayer_.begin(), inLayer_.end(), slot) == inLayer_.end()) {
                    inLayer_.push_back(slot);
                    layerSum_[slot] = 0.0f;
                }
                layerSum_[slot] += active_[end]->weight;
            }
            ++end;
        }
        for (size_t j = i; j < end; ++j) {
            const State& s = *active_[j];
            const float local = s.clip->localTime(s.time);
            const std::vector<AnimTrack>& tracks = s.clip->tracks();
            for (size_t k = 0; k < tracks.size(); ++k) {
                const uint32_t slot = s.slots[k];
                Accum& a = acc_[slot];
                const float share = s.weight / std::max(layerSum_[slot], 1.0f) * a.remaining;
                if (share > 0.0f) accumulate(a, AnimClip::sampleTrack(tracks[k], local), share);
            }
        }
        for (uint32_t slot : inLayer_) acc_[slot].remaining *= 1.0f - std::min(layerSum_[slot], 1.0f);
        i = end;
    }
}

void LegacyAnimation::sampleSlots(std::vector<TrackPose>& out) const {
    blend();
    out.resize(paths_.size());
    // A path that no clip reached still has remaining at 1 and gets a default pose, which also
    // overwrites what the caller's buffer held from an earlier frame.
    for (size_t i = 0; i < paths_.size(); ++i) out[i] = acc_[i].remaining < 1.0f ? finish(acc_[i]) : TrackPose{};
}

Pose LegacyAnimation::sample() const {
    blend();
    Pose pose;
    for (size_t i = 0; i < paths_.size(); ++i)
        if (acc_[i].remaining < 1.0f) pose.emplace(paths_[i], finish(acc_[i]));
    return pose;
}

}  // namespace sp
