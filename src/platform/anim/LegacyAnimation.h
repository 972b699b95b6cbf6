// Plays named clips with per-clip layers and weights; cross-fades move weights linearly.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimClip.h"
#include "platform/anim/Pose.h"

namespace sp {

enum class PlayMode {
    StopSameLayer,  ///< other clips on the clip's layer stop (or fade out)
    StopAll,        ///< every other clip stops (or fades out)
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
        bool endPending = false;  // a Once clip that ended this update still shows its last frame
    };

    State* find(std::string_view name);
    const State* find(std::string_view name) const;
    State* findOrWarn(std::string_view name) const;
    static void halt(State& s);

    std::vector<State> states_;
    mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace sp
