// Scene components over the mixer: sources that play clips at their object's position, and the
// listener (the player's ears, usually on the main camera).
#pragma once

#include "platform/audio/Clip.h"
#include "platform/audio/Mixer.h"
#include "platform/engine/Component.h"

namespace sp {

class AudioSystem;

class AudioSource : public Component {
public:
    AudioSource() = default;
    explicit AudioSource(ClipPtr c) : clip(std::move(c)) {}

    ClipPtr clip;
    float volume = 1.f;
    float pitch = 1.f;
    bool loop = false;
    bool playOnAwake = false;
    /// 0 plays flat (UI, the player's own gun), 1 is heard from the object's position.
    float spatialBlend = 0.f;
    float minDistance = 1.f;
    float maxDistance = 40.f;
    bool mute = false;

    void start() override;
    void onDisable() override;
    void onDestroy() override;

    /// Plays clip from its start, replacing what this source was playing.
    void play();
    void stop();
    /// Plays a clip once on top of what is playing; volumeScale multiplies volume.
    void playOneShot(const ClipPtr& oneShot, float volumeScale = 1.f);
    /// True while the source's own clip plays (one-shots do not count).
    bool isPlaying() const;
    /// Seconds into the playing clip.
    double time() const;

    VoiceId voice() const { return voice_; }

    /// Called by the AudioSystem each frame to follow the object and the settings.
    void sync(Mixer& mixer);

private:
    PlayParams params() const;
    VoiceId voice_;
};

/// The ears. Only the first enabled listener is used. Switching the only one off silences the mix
/// (the game's sound switch); a scene without any listener is heard.
class AudioListener : public Component {
public:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace sp
