// Plays named clips with per-clip layers and weights; cross-fades move weights linearly.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimClip.h"
#include "platform/anim/Pose.h"

#include <glm/vec4.hpp>

namespace sp {

enum class PlayMode {
    StopSameLayer,  ///< other clips on the clip's layer stop (or fade out)
    StopAll,        ///< every other clip stops (or fades out)
};

/// One path's running blend while a pose is sampled.
struct PoseAccum {
    glm::vec3 position{0.0f};
    glm::vec4 rotation{0.0f};  // summed as xyzw, sign-aligned to the first contribution
    glm::vec3 scale{0.0f};
    float wPosition = 0.0f, wRotation = 0.0f, wScale = 0.0f;
    float remaining = 1.0f;
    bool hasReference = false;
    glm::vec4 reference{0.0f};
};

class LegacyAnimation {
public:
    /// Registers a clip under its own name (or `name`); a clip already under that name is replaced.
    void addClip(std::shared_ptr<const AnimClip> clip, int layer = 0);
    void addClip(std::string name, std::shared_ptr<const AnimClip> clip, int layer = 0);
    bool hasClip(std::string_view name) const;

    /// Full weight at once. A clip that is already playing keeps its time; otherwise it starts at 0.
    /// False (and a warning once per name) for an unknown clip.
    bool play(std::string_view name, PlayMode mode = PlayMode::StopSameLayer);
    /// Fades `name` in and the clips `mode` selects out, linearly over `fadeLength` seconds.
    bool crossFade(std::string_view name, float fadeLength = 0.3f, PlayMode mode = PlayMode::StopSameLayer);
    void stop();
    void stop(std::string_view name);

    bool isPlaying(std::string_view name) const;
    bool isPlaying() const;
    /// Seconds; 0 and a warning once per name for an unknown clip.
    float clipLength(std::string_view name) const;
    /// Current blend weight, 0..1.
    float weight(std::string_view name) const;
    /// Seconds into the clip: wrapped for loops, held at the length once a clip has reached its end.
    float time(std::string_view name) const;
    void setTime(std::string_view name, float seconds);
    void setSpeed(std::string_view name, float speed);
    void setLayer(std::string_view name, int layer);

    /// Seconds of game time; called once per frame.
    void update(float dt);
    /// The blended pose: higher layers first, lower layers fill the weight they leave.
    Pose sample() const;

    /// Called before anything but update() changes what sample() gives (a clip played, stopped,
    /// moved in time or to a layer, added): for a pose that is written only when needed.
    void setBeforeChange(std::function<void()> f) { beforeChange_ = std::move(f); }
    /// True when update() cannot take a track out of the pose (nothing fading or ending), so a pose
    /// written later covers every track that one written now would.
    bool keepsItsTracks() const;

    /// Every track path of the registered clips, sorted: the slots sampleSlots() fills.
    const std::vector<std::string>& slotPaths() const { return paths_; }
    /// Changes whenever slotPaths() does.
    uint32_t slotVersion() const { return slotVersion_; }
    /// The pose sample() gives, without building a map (the per-frame path): out[i] is the pose of
    /// slotPaths()[i], and a weight of 0 marks a path that sample() would leave out.
    void sampleSlots(std::vector<TrackPose>& out) const;

private:
    struct State {
        std::string name;
        std::shared_ptr<const AnimClip> clip;
        int layer = 0;
        float speed = 1.0f;
        float time = 0.0f;
        float weight = 0.0f;
        float target = 0.0f;
        float fadeRate = 0.0f;  // weight per second; 0 = jump
        bool enabled = false;
        bool endPending = false;      // a Once clip that ended this update still shows its last frame
        std::vector<uint32_t> slots;  // per track of the clip, its index in paths_
    };

    void changing() {
        if (beforeChange_) beforeChange_();
    }
    State* find(std::string_view name);
    const State* find(std::string_view name) const;
    State* findOrWarn(std::string_view name) const;
    static void halt(State& s);
    void rebuildSlots();
    void blend() const;

    std::vector<State> states_;
    std::vector<std::string> paths_;
    uint32_t slotVersion_ = 0;
    // Scratch for blend(), kept between frames so sampling does not allocate.
    mutable std::vector<const State*> active_;
    mutable std::vector<PoseAccum> acc_;
    mutable std::vector<float> layerSum_;
    mutable std::vector<uint32_t> inLayer_;
    mutable std::set<std::string, std::less<>> warned_;
    std::function<void()> beforeChange_;
};

}  // namespace sp
