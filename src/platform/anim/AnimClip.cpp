#include "platform/anim/AnimClip.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"

namespace sp {
namespace {

template <class T>
void insertKey(std::vector<AnimKey<T>>& keys, float time, const T& value) {
    auto it = std::lower_bound(keys.begin(), keys.end(), time, [](const AnimKey<T>& k, float t) { return k.time < t; });
    if (it != keys.end() && it->time == time)
        it->value = value;
    else
        keys.insert(it, {time, value});
}

glm::vec3 blend(const glm::vec3& a, const glm::vec3& b, float k) { return a + (b - a) * k; }
glm::quat blend(const glm::quat& a, const glm::quat& b, float k) { return glm::slerp(a, b, k); }

template <class T>
T sampleKeys(const std::vector<AnimKey<T>>& keys, float time) {
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    auto hi = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const AnimKey<T>& k) { return t < k.time; });
    auto lo = hi - 1;
    const float k = (time - lo->time) / (hi->time - lo->time);
    return blend(lo->value, hi->value, k);
}

}  // namespace

AnimClip::AnimClip(std::string name, float length, WrapMode wrap) : name_(std::move(name)), length_(length), wrap_(wrap) {
    if (!std::isfinite(length_) || length_ < 0.0f) {
        logWarning("anim: clip '", name_, "' has length ", length, "; using 0");
        length_ = 0.0f;
    }
}

// The reference points into tracks_ and lasts only until another track is added, so callers use it
// at once.
AnimTrack& AnimClip::track(std::string_view path) {
    for (AnimTrack& t : tracks_)
        if (t.path == path) return t;
    tracks_.push_back(AnimTrack{std::string(path), {}, {}, {}});
    return tracks_.back();
}

const AnimTrack* AnimClip::findTrack(std::string_view path) const {
    for (const AnimTrack& t : tracks_)
        if (t.path == path) return &t;
    return nullptr;
}

bool AnimClip::checkTime(float time) const {
    if (std::isfinite(time) && time >= 0.0f) return true;
    logWarning("anim: clip '", name_, "' key at time ", time, " dropped");
    return false;
}

void AnimClip::addPosition(std::string_view path, float time, const glm::vec3& value) {
    if (checkTime(time)) insertKey(track(path).position, time, value);
}

void AnimClip::addRotation(std::string_view path, float time, const glm::quat& value) {
    // slerp expects unit quaternions, so the value is normalised once here instead of at each
    // sample.
    if (checkTime(time)) insertKey(track(path).rotation, time, glm::normalize(value));
}

void AnimClip::addScale(std::string_view path, float time, const glm::vec3& value) {
    if (checkTime(time)) insertKey(track(path).scale, time, value);
}

float AnimClip::localTime(float playTime) const {
    if (length_ <= 0.0f || playTime <= 0.0f) return 0.0f;
    // With length 2, a play time of 5 gives 1 and a play time of 4 gives 0, so a loop lands on its
    // start and not on its last frame.
    if (wrap_ == WrapMode::Loop) return std::fmod(playTime, length_);
    return std::min(playTime, length_);
}

TrackPose AnimClip::sampleTrack(const AnimTrack& track, float time) {
    TrackPose p;
    p.weight = 1.0f;
    if (!track.position.empty()) {
        p.position = sampleKeys(track.position, time);
        p.hasPosition = true;
    }
    if (!track.rotation.empty()) {
        p.rotation = sampleKeys(track.rotation, time);
        p.hasRotation = true;
    }
    if (!track.scale.empty()) {
        p.scale = sampleKeys(track.scale, time);
        p.hasScale = true;
    }
    return p;
}

Pose AnimClip::sample(float time) const {
    Pose pose;
    for (const AnimTrack& t : tracks_) pose[t.path] = sampleTrack(t, time);
    return pose;
}

}  // namespace sp
