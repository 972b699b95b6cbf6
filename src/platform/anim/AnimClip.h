// Keyframed transform tracks, linearly interpolated (slerp for rotation).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/Pose.h"

namespace sp {

enum class WrapMode {
    Once,          ///< plays to the end, then stops
    Loop,          ///< wraps around forever
    ClampForever,  ///< holds the last frame and keeps playing
};

template <class T>
struct AnimKey {
    /// Seconds from the clip start.
    float time;
    T value;
};

struct AnimTrack {
    std::string path;
    std::vector<AnimKey<glm::vec3>> position;
    std::vector<AnimKey<glm::quat>> rotation;
    std::vector<AnimKey<glm::vec3>> scale;
};

class AnimClip {
public:
    /// `length` in seconds; negative or non-finite lengths are logged and become 0.
    AnimClip(std::string name, float length, WrapMode wrap = WrapMode::Once);

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    WrapMode wrap() const { return wrap_; }
    void setWrap(WrapMode wrap) { wrap_ = wrap; }

    /// Keys are kept sorted; a key at an existing time replaces it. Negative or non-finite times are
    /// logged and dropped.
    void addPosition(std::string_view path, float time, const glm::vec3& value);
    void addRotation(std::string_view path, float time, const glm::quat& value);
    void addScale(std::string_view path, float time, const glm::vec3& value);

    const std::vector<AnimTrack>& tracks() const { return tracks_; }
    const AnimTrack* findTrack(std::string_view path) const;

    /// Clip-local time for `playTime` seconds of playback under this clip's wrap mode.
    float localTime(float playTime) const;
    /// The track's channels at clip-local `time` (clamped to its first and last keys).
    static TrackPose sampleTrack(const AnimTrack& track, float time);
    /// Every track at clip-local `time`, weight 1.
    Pose sample(float time) const;

private:
    AnimTrack& track(std::string_view path);
    bool checkTime(float time) const;

    std::string name_;
    float length_;
    WrapMode wrap_;
    std::vector<AnimTrack> tracks_;
};

}  // namespace sp
