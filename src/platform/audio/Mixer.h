// Software mixer: a fixed pool of voices, one listener, stereo float output.
// Game-thread calls and the audio thread's mix() share one mutex; each call holds it only briefly.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/audio/Clip.h"

namespace sp {

/// Names one playback; a stale id (voice ended or slot reused) is harmless everywhere.
struct VoiceId {
    uint32_t slot = 0;
    uint32_t generation = 0;  // 0 = never valid
    bool valid() const { return generation != 0; }
    bool operator==(const VoiceId&) const = default;
};

/// A positioned source: full gain inside minDistance, falling linearly to silence at maxDistance (metres).
struct Spatial {
    glm::vec3 position{0.0f};
    float minDistance = 1.0f;
    float maxDistance = 40.0f;
};

struct PlayParams {
    /// Linear gain, 0..1.
    float volume = 1.0f;
    /// Playback rate: 2 plays an octave up and ends in half the time.
    float pitch = 1.0f;
    bool loop = false;
    /// Fire-and-forget: such voices are the ones stolen when the pool is full.
    bool oneShot = false;
    std::optional<Spatial> spatial;
};

struct StereoGain {
    float left = 0.0f;
    float right = 0.0f;
};

class Mixer {
public:
    static constexpr int kDefaultVoices = 32;
    /// How much a source hard to one side is attenuated in the far ear (0 = no panning).
    static constexpr float kPanDepth = 0.8f;

    explicit Mixer(int maxVoices = kDefaultVoices);

    /// Starts a voice; invalid id (and a log line) for a null or empty clip, or when every voice is
    /// busy with non-one-shot sounds.
    VoiceId play(ClipPtr clip, const PlayParams& params = {});
    /// Fire-and-forget at an optional source position.
    VoiceId playOneShot(ClipPtr clip, float volume = 1.0f, std::optional<Spatial> at = std::nullopt);

    void stop(VoiceId id);
    void stopAll();
    void setVolume(VoiceId id, float volume);
    void setPitch(VoiceId id, float pitch);
    void setLoop(VoiceId id, bool loop);
    /// nullopt makes the voice non-positional (full gain, centred).
    void setSpatial(VoiceId id, std::optional<Spatial> spatial);
    /// Moves a positional voice; ignored for non-positional ones.
    void setPosition(VoiceId id, const glm::vec3& position);

    bool isPlaying(VoiceId id) const;
    /// Seconds into the clip (wraps for loops); 0 for a voice that is not playing.
    double time(VoiceId id) const;
    /// Voices currently playing.
    int voiceCount() const;
    int maxVoices() const { return static_cast<int>(voices_.size()); }
    /// The gain the voice is mixed at right now (volume, distance, pan, master, listener).
    StereoGain gain(VoiceId id) const;

    /// Orientation maps the listener's local +X to its right ear.
    void setListener(const glm::vec3& position, const glm::quat& orientation);
    /// Off silences everything (voices keep their time); the game's sound switch.
    void setListenerEnabled(bool enabled);
    bool listenerEnabled() const;
    void setMasterVolume(float volume);
    float masterVolume() const;
    /// Mute while the app is in the background; independent of the master volume.
    void setMuted(bool muted);
    bool muted() const;

    /// Frames per second that mix() produces; set by the device after it opens.
    void setOutputRate(int hz);
    int outputRate() const;

    /// Moves every play cursor by `seconds` without producing samples; headless playback.
    void advance(double seconds);
    /// Renders `frames` interleaved stereo frames (2 floats each) into `out`, overwriting it.
    /// Runs on the audio thread: no allocation, no logging.
    void mix(float* out, int frames);

    /// Distance gain: 1 up to minDistance, linear to 0 at maxDistance, 0 beyond.
    static float rollOff(float distance, float minDistance, float maxDistance);

private:
    struct Voice {
        ClipPtr clip;  // released on the game thread only (slot reuse or stop)
        uint32_t generation = 0;
        uint64_t started = 0;
        bool active = false;
        bool loop = false;
        bool oneShot = false;
        bool fresh = true;  // no gain mixed yet: start at the target instead of ramping from 0
        float volume = 1.0f;
        float pitch = 1.0f;
        double cursor = 0.0;  // in clip samples
        std::optional<Spatial> spatial;
        StereoGain lastGain;
    };

    Voice* find(VoiceId id);
    const Voice* find(VoiceId id) const;
    int freeSlotLocked();
    StereoGain targetGainLocked(const Voice& v) const;
    static bool moveCursor(Voice& v, double clipSamples);

    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    uint64_t nextStart_ = 1;
    glm::vec3 listenerPos_{0.0f};
    glm::vec3 listenerRight_{1.0f, 0.0f, 0.0f};
    bool listenerOn_ = true;
    float master_ = 1.0f;
    bool muted_ = false;
    int outputRate_ = Clip::kDefaultRate;
    bool warnedFull_ = false;
};

}  // namespace sp
